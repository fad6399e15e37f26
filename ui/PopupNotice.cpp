/*
 * Fills a single reusable dialog with a title, a text and a row of buttons. Build creates three
 * hidden buttons, and each SetData clears them, shows as many as it has contents for and spreads
 * them across the panel. ButtonExtension binds one button to its content, while Show goes through
 * the running manager, which calls SetData before the notice appears.
 */
#include "ui/PopupNotice.h"

#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "services/IAudio.h"
#include "ui/PopupManager.h"
#include "ui/UiFactory.h"

namespace mf {

void ButtonExtension::RegisterButtion(UiButton& button, const ButtonContent* c) {
    // Old listeners go first, since the same button serves one notice after another. Null content
    // leaves the button without an action and labelled "OK".
    button.RemoveAllListeners();
    UiText* label = UiFactory::LabelOf(button);
    if (c) {
        if (c->action) button.AddListener(c->action);
        if (label) label->text = c->content;
    } else if (label) {
        label->text = "OK";
    }
    button.gameObject().SetActive(true);
}

void PopupNotice::Build() {
    AddBackdrop();
    UiImage* panel = AddPanel(460, 360, "Notice");
    // The title belongs to the panel made by AddPanel and is looked up by path; if it is not found
    // txtTitle stays null, which SetData allows for.
    txtTitle = panel->gameObject().transform().Find("TitleBG/txtTitle")
                   ? panel->gameObject()
                         .transform()
                         .Find("TitleBG/txtTitle")
                         ->gameObject()
                         .GetComponent<UiText>()
                   : nullptr;
    txtContent = UiFactory::Text(panel->gameObject(), "txtContent", "", {0.5f, 0.45f}, {0, 0},
                                 {420, 160}, 28);
    txtContent->wrap = true;  // the collection's notice is a long sentence
    for (int k = 0; k < 3; ++k) {
        UiButton* b = UiFactory::Button(panel->gameObject(), "btnNotice" + std::to_string(k), "OK",
                                        {0.5f, 1.0f}, {0, -60}, {180, 76}, UiPalette::Green, 30);
        b->gameObject().SetActive(false);
        buttons.push_back(b);
    }
    AddCloseButton();
    // PopupManager::ApplyTimeScale reads this flag to stop the battle while the notice is shown.
    isPause = true;
}

void PopupNotice::SetData(const std::string& title, const std::string& content,
                          const std::vector<ButtonContent>& bcs) {
    if (txtTitle) txtTitle->text = title;
    if (txtContent) txtContent->text = content;
    // Without button contents only the close button shows.
    size_t n = std::min(bcs.size(), buttons.size());
    // Shares 420 units among the visible buttons, taking at least one to avoid dividing by zero.
    // Two buttons get 210 each, so they are 190 wide and centred at -105 and 105; three get 140
    // each, centred at -140, 0 and 140.
    float w = 420.0f / float(std::max<size_t>(n, 1));
    for (size_t k = 0; k < buttons.size(); ++k) {
        UiButton* b = buttons[k];
        // Every button is reset, including those past n, so nothing of an earlier notice with more
        // buttons remains.
        b->RemoveAllListeners();
        b->gameObject().SetActive(false);
        if (k < n) {
            b->size = {w - 20, 76};
            b->pos = {-210 + w * (float(k) + 0.5f), -60};
            // This call clears the button's listeners, so the closing listener has to be added
            // after it.
            ButtonExtension::RegisterButtion(*b, &bcs[k]);
        }
        // Every button closes the notice after its own action.
        b->AddListener([this] {
            PlaySound("BtnClick");
            Close();
        });
    }
}

void PopupNotice::Show(const std::string& title, const std::string& content) {
    // The strings are copied into the lambda because the manager may run it after the caller's
    // strings are gone.
    if (auto* m = PopupManager::Instance())
        m->Open<PopupNotice>(PopupID::PopupNotice,
                             [title, content](PopupNotice* p) { p->SetData(title, content); });
}

void PopupNotice::ShowAdsUnavailable() {
    Show("RETRY", "Video Ads not available");
}

}  // namespace mf
