// The generic message dialog: a title, a text and up to three buttons ("RETRY" /
// "Video Ads not available" when no advertisement could be shown).
#pragma once

#include <string>
#include <vector>

#include "ui/ButtonContent.h"
#include "ui/Popup.h"

namespace mf {

class UiText;

class PopupNotice : public Popup {
public:
    UiText* txtTitle = nullptr;
    UiText* txtContent = nullptr;
    std::vector<UiButton*> buttons;

    void Build() override;
    void SetData(const std::string& title, const std::string& content,
                 const std::vector<ButtonContent>& buttonContents = {});

    // Opens the notice through the running popup manager.
    static void Show(const std::string& title, const std::string& content);
    // The notice that no advertisement could be shown.
    static void ShowAdsUnavailable();
};

}  // namespace mf
