/*
 * Builds a unit card as a small tree of UI elements and later fills it from a unit's data. Create
 * makes the nodes once and keeps pointers to them in the cell; SetData then only rewrites texts,
 * colours and the two fields the icon's painter reads. Until SetData has run, the card has no
 * texts and shows the locked picture.
 */
#include "ui/CardCellView.h"

#include <string>

#include "characters/CharacterData.h"
#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "player/UserHero.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
constexpr Color kGrey = HexColor(0x4A4E57);
}

CardCellView* CardCellView::Create(GameObject& parent, int index) {
    UiImage* bg = UiFactory::Image(parent, "cardCellView" + std::to_string(index), {0, 0}, {0, 0},
                                   {116, 190}, UiPalette::PanelLight, 14);
    auto* cell = bg->gameObject().AddComponent<CardCellView>();
    cell->background = bg;
    GameObject& g = bg->gameObject();
    cell->cardBackground =
        UiFactory::Image(g, "cardBG", {0.5f, 0}, {0, 8}, {100, 96}, HexColor(0x243360), 12);
    // A pivot at y 0 makes each offset run from the card's edge to the element's own edge, so the
    // rows stack without overlap: picture 8 to 104, name 108 to 134, hit points 136 to 158, attack
    // 160 to 182, within the card's 190.
    cell->cardBackground->pivot = {0.5f, 0};
    cell->icon = UiFactory::Image(cell->cardBackground->gameObject(), "icon", {0.5f, 0.5f}, {0, 0},
                                  {88, 88}, Color(0, 0, 0, 0));
    // The painter holds the cell's pointer, not copies of its fields, so a later SetData changes
    // the picture without a new painter.
    cell->icon->painter = [cell](DrawList& l, const UiRect& r) {
        if (cell->unlocked) {
            UiArt::ItemIcon(l, cell->unit, r);
            return;
        }
        // The grey look of a unit not owned yet: its outline in shadow, and a question mark.
        Vec2f c{r.x + r.w / 2, r.y + r.h / 2};
        l.Circle(c, r.w * 0.42f, HexColor(0x1B2030));
        l.Text(c, r.w * 0.4f, "?", HexColor(0x8A8F99));
    };
    cell->nameTxt = UiFactory::Text(g, "nameTxt", "", {0.5f, 0}, {0, 108}, {112, 26}, 17);
    cell->nameTxt->pivot = {0.5f, 0};
    cell->nameTxt->fitWidth = true;  // "Swordsman 3" is wider than the card at this size
    cell->hpTxt =
        UiFactory::Text(g, "hpTxt", "", {0.5f, 0}, {0, 136}, {112, 22}, 16, HexColor(0x9BE58F));
    cell->hpTxt->pivot = {0.5f, 0};
    cell->dmgTxt =
        UiFactory::Text(g, "dmgTxt", "", {0.5f, 0}, {0, 160}, {112, 22}, 16, HexColor(0xFFB38A));
    cell->dmgTxt->pivot = {0.5f, 0};
    return cell;
}

void CardCellView::SetData(const CharacterData& data) {
    unit = data.id;
    User& u = User::Instance();
    // GetHero is asked only when user data exists. No data, no hero entry and a hero not yet
    // unlocked all give a locked card.
    const UserHero* hero = u.userData ? u.GetHero(data.id) : nullptr;
    unlocked = hero && hero->Unlocked();
    // An unlocked unit with an empty name shows its id as text. A locked one hides its name but
    // still shows its hit points and attack below.
    nameTxt->text =
        unlocked ? (data.characterName.empty() ? ToString(data.id) : data.characterName) : "Locked";
    hpTxt->text = "HP " + NumberUtils::ToKMB(data.baseHP);
    dmgTxt->text = "ATK " + NumberUtils::ToKMB(data.baseAtk);
    background->color = unlocked ? UiPalette::PanelLight : kGrey;
    cardBackground->color = unlocked ? HexColor(0x243360) : HexColor(0x33363D);
    nameTxt->color = unlocked ? UiPalette::White : HexColor(0xB0B4BC);
}

}  // namespace mf
