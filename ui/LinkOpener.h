// Makes the links of a rich text tappable (the privacy page in the consent text): a tap on a
// link's words opens its address in the device's browser when the link rules allow it, and
// refuses it with a log line otherwise; a tap beside every link does nothing. It lies over its
// text as a button and reads the text it is given.
#pragma once

#include <optional>
#include <string>

#include "engine/ui/UiButton.h"

namespace mf {

class IUrlOpener;
class LinkRules;
class UiText;

class LinkOpener : public UiButton {
public:
    LinkOpener(IUrlOpener& opener, const LinkRules& rules, UiText& text);

    // The link under a canvas point of the text, if any.
    std::optional<std::string> LinkAt(Vec2 canvasPoint) const;
    // A tap at a canvas point: opens the link there (through the rules).
    void OnPointerClick(Vec2 canvasPoint);
    // Opens one address through the rules; false (logged) when it is refused or fails.
    bool Open(const std::string& link);
    bool Click() override;

private:
    IUrlOpener& opener_;
    const LinkRules& rules_;
    UiText& text_;
};

}  // namespace mf
