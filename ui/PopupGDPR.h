// The consent question of the first launch: a greeting, what the game records, the privacy page
// (a link), and the agree and decline buttons. It has no close button and ignores the back
// action: it closes only with an answer. The answer is kept here until the start-up sequence,
// which waited for the close, records it with the "asked" mark in one save; a popup closed any
// other way (or a game ended while it is shown) records nothing, and the player is asked at the
// next launch.
#pragma once

#include <optional>
#include <string>

#include "ui/Popup.h"

namespace mf {

class IUrlOpener;
class LinkOpener;
class LinkRules;
class UiButton;
class UiText;

class PopupGDPR : public Popup {
public:
    PopupGDPR(IUrlOpener& opener, const LinkRules& rules, std::string productName)
        : opener_(opener), rules_(rules), productName_(std::move(productName)) {}

    UiText* txtThankPlaying = nullptr;
    UiText* txtContent = nullptr;
    UiText* txtPrivacy = nullptr;
    LinkOpener* privacyLink = nullptr;
    UiButton *btnAgree = nullptr, *btnDecline = nullptr;

    void Build() override;
    void OnShow() override;
    // Agree or decline, then close.
    void OnAgree(bool isAgree);
    // The answer given in this showing (nothing until a button was pressed).
    std::optional<bool> answer() const { return answer_; }
    bool RefusesBack() const override { return true; }

private:
    IUrlOpener& opener_;
    const LinkRules& rules_;
    std::string productName_;
    std::optional<bool> answer_;
};

}  // namespace mf
