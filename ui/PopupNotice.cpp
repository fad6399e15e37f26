#include "ui/PopupNotice.h"

#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/AudioAssistant.h"
#include "ui/PopupManager.h"
#include "ui/UiFactory.h"

namespace mf {

void ButtonExtension::RegisterButtion(UiButton& button, const ButtonContent& c) {
    if (UiText* t = UiFactory::LabelOf(button)) t->text = c.content;
    auto action = c.action;
    button.SetListener([action] {
        AudioAssistant::Play("BtnClick");
        if (action) action();
    });
}

void PopupNotice::Build() {
    AddBackdrop();
    UiImage* panel = AddPanel(460, 360, "Notice");
    txtTitle = panel->gameObject().transform().Find("TitleBG/txtTitle")
                   ? panel->gameObject().transform().Find("TitleBG/txtTitle")->gameObject().GetComponent<UiText>()
                   : nullptr;
    txtContent = UiFactory::Text(panel->gameObject(), "txtContent", "", {0.5f, 0.45f}, {0, 0},
                                 {420, 160}, 28);
    for (int k = 0; k < 3; ++k) {
        UiButton* b = UiFactory::Button(panel->gameObject(), "btnNotice" + std::to_string(k), "OK",
                                        {0.5f, 1.0f}, {0, -60}, {180, 76}, UiPalette::Green, 30);
        b->gameObject().SetActive(false);
        buttons.push_back(b);
    }
    AddCloseButton();
    isPause = true;
}

void PopupNotice::SetData(const std::string& title, const std::string& content,
                          const std::vector<ButtonContent>& bcs) {
    if (txtTitle) txtTitle->text = title;
    if (txtContent) txtContent->text = content;
    std::vector<ButtonContent> list = bcs;
    if (list.empty()) list.push_back({[this] { Close(); }, "OK"});
    size_t n = std::min(list.size(), buttons.size());
    float w = 420.0f / float(n);
    for (size_t k = 0; k < buttons.size(); ++k) {
        UiButton* b = buttons[k];
        b->gameObject().SetActive(k < n);
        if (k >= n) continue;
        b->size = {w - 20, 76};
        b->pos = {-210 + w * (float(k) + 0.5f), -60};
        ButtonExtension::RegisterButtion(*b, list[k]);
    }
}

void PopupNotice::Show(const std::string& title, const std::string& content) {
    if (auto* m = PopupManager::Instance())
        m->Open<PopupNotice>(PopupID::PopupNotice, [title, content](PopupNotice* p) { p->SetData(title, content); });
}

}  // namespace mf
