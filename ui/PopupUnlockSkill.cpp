/*
 * Build lays the widgets out once with empty texts, and OnShow fills them when the popup is shown.
 * No caller hands the skill over: OnShow takes whatever UsingSkill names at that moment, so the
 * user's data must already point at the skill to announce.
 */
#include "ui/PopupUnlockSkill.h"

#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCatalog.h"
#include "player/User.h"
#include "ui/SkillArt.h"
#include "ui/UiFactory.h"

namespace mf {

void PopupUnlockSkill::Build() {
    AddBackdrop(0.75f);
    UiImage* panel = AddPanel(440, 520, "NEW SKILL");
    GameObject& p = panel->gameObject();
    icon = UiFactory::Image(p, "icon", {0.5f, 0}, {0, 100}, {200, 200}, Color(0, 0, 0, 0));
    icon->pivot = {0.5f, 0};
    // Reads id at each draw, so OnShow changes the picture by setting id alone.
    icon->painter = [this](DrawList& l, const UiRect& r) { SkillArt::Icon(l, id, r); };
    txtName =
        UiFactory::Text(p, "txtName", "", {0.5f, 0}, {0, 314}, {400, 40}, 30, UiPalette::Gold);
    txtName->pivot = {0.5f, 0};
    txtName->outline = true;
    txtPower = UiFactory::Text(p, "txtPower", "", {0.5f, 0}, {0, 358}, {400, 34}, 26);
    txtPower->pivot = {0.5f, 0};
    btnCool = UiFactory::Button(p, "btnCool", "COOL", {0.5f, 1}, {0, -28}, {220, 72},
                                UiPalette::Green, 32);
    btnCool->pivot = {0.5f, 1};
}

void PopupUnlockSkill::OnShow() {
    Popup::OnShow();
    btnCool->SetListener([this] {
        PlaySound("BtnClick");
        Close();
    });
    PlaySound("NewHero");
    User& u = User::Instance();
    id = u.userData ? u.UsingSkill() : ItemID::None;
    // row is null for a skill the catalogue does not list; the power then reads "Power 0".
    const SkillInfo* row = PlayerCatalog::Current().FindSkill(id);
    txtName->text = std::string(ItemIDName(id));
    txtPower->text = "Power " + (row ? row->basePower : std::string("0"));
}

}  // namespace mf
