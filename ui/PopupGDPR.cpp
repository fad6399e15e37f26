/*
 * Asks the player for consent and holds the reply for whoever opened the popup. Build lays out the
 * texts and buttons, OnShow clears the last reply and fills in the product name and the link, and
 * both buttons end in OnAgree, which stores the reply and closes.
 */
#include "ui/PopupGDPR.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "services/LinkRules.h"
#include "ui/LinkOpener.h"
#include "ui/UiFactory.h"

namespace mf {

void PopupGDPR::Build() {
    AddBackdrop(0.8f);
    UiImage* panel = AddPanel(480, 560, "Welcome");
    GameObject& p = panel->gameObject();
    txtThankPlaying = UiFactory::Text(p, "txtThankPlaying", "", {0.5f, 0}, {0, 96}, {440, 90}, 32,
                                      UiPalette::Gold);
    txtThankPlaying->outline = true;
    txtContent = UiFactory::Text(
        p, "txtContent",
        "May we record how you play\n(levels, rewards, advertisements)\nto make the game better?\n"
        "You can play either way.",
        {0.5f, 0}, {0, 200}, {440, 150}, 24);
    txtPrivacy =
        UiFactory::Text(p, "txtPrivacy", "", {0.5f, 0}, {0, 356}, {440, 40}, 26, UiPalette::Gold);
    // A child stretched over the text, so the link's press area follows the text's own rectangle.
    GameObject* link = p.scene().CreateGameObject("linkPrivacy", &txtPrivacy->transform());
    privacyLink = link->AddComponent<LinkOpener>(opener_, rules_, *txtPrivacy);
    privacyLink->stretch = true;
    btnAgree = UiFactory::Button(p, "btnAgree", "AGREE", {0.5f, 1}, {110, -40}, {190, 80},
                                 UiPalette::Green, 32);
    btnDecline = UiFactory::Button(p, "btnDecline", "NO, THANKS", {0.5f, 1}, {-110, -40}, {190, 80},
                                   UiPalette::Grey, 26);
    isPause = true;
    // No close button: only an answer closes it.
}

void PopupGDPR::OnShow() {
    Popup::OnShow();
    answer_.reset();
    if (txtThankPlaying) txtThankPlaying->text = "Thanks for playing\n" + productName_;
    // The address comes from the same rules object that the link opener was given in Build.
    if (txtPrivacy)
        txtPrivacy->text = "<link=\"" + rules_.privacyPolicy() + "\">Privacy Policy</link>";
    if (btnAgree) btnAgree->SetListener([this] { OnAgree(true); });
    if (btnDecline) btnDecline->SetListener([this] { OnAgree(false); });
}

void PopupGDPR::OnAgree(bool isAgree) {
    // Tests whether an answer exists, not its value, so a decline also blocks a later press.
    if (answer_ || isClosing) return;  // one answer per showing
    PlaySound("BtnClick");
    // Stored before Close, so that code run by the closing already finds the answer.
    answer_ = isAgree;
    Close();
}

}  // namespace mf
