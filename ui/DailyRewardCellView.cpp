/*
 * Builds a reward cell's widget tree in code and then switches parts of it on and off to match a
 * day's state. Make creates the free claim button, the ad button and the tick in the same place
 * and hides them. SetData copies the day, fills the captions and reward cells, calls setState and
 * binds the buttons to the popup. setState can also be called alone to change what is offered, and
 * it tints from remembered base colours so that repeated calls do not add up.
 */
#include "ui/DailyRewardCellView.h"

#include "characters/CharacterDataManager.h"
#include "core/ItemType.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/ItemValueCell.h"
#include "ui/PopupDailyReward.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
// Accepts null, so a cell whose optional widgets were not assigned can still go through SetData
// and setState.
void SetShown(UiElement* e, bool on) {
    if (e) e->gameObject().SetActive(on);
}
}  // namespace

DailyRewardCellView* DailyRewardCellView::Make(GameObject& parent, const std::string& name,
                                               Vec2 pos, Vec2 size) {
    GameObject& go = *parent.scene().CreateGameObject(name, &parent.transform());
    auto* cell = go.AddComponent<DailyRewardCellView>();
    cell->Place({0.5f, 0}, pos, size);
    cell->pivot = {0.5f, 0};

    UiImage* bg = UiFactory::Image(go, "bg", {0.5f, 0.5f}, {0, 0}, size, UiPalette::PanelLight, 16);
    bg->outline = HexColor(0x11183A);
    bg->outlineWidth = 3;
    // The background is the one graphic listed for tinting; the reward picture is darkened by the
    // separate shade overlay below.
    cell->graphics.push_back(bg);
    cell->txtDay = UiFactory::Text(go, "txtDay", "Day 1", {0.5f, 0}, {0, 6}, {size.x - 8, 30}, 24);
    cell->txtDay->outline = true;

    // Wide means more than one and a half times as wide as tall: 300 by 150 passes (300 > 225),
    // 200 by 150 does not (200 < 225). The choice moves the reward to the left and the unit stats
    // beside it.
    const bool wide = size.x > size.y * 1.5f;
    GameObject* slot = go.scene().CreateGameObject("reward", &go.transform());
    auto* reward = slot->AddComponent<ItemValueCell>();
    reward->anchor = reward->pivot = {0.5f, 0.5f};
    reward->pos = wide ? Vec2{-80, -4} : Vec2{0, -10};
    reward->size = {64, 64};
    reward->icon =
        UiFactory::Image(*slot, "icon", {0.5f, 0.5f}, {0, 0}, {60, 60}, Color(0, 0, 0, 0));
    reward->txtValue =
        UiFactory::Text(*slot, "txtValue", "", {0.5f, 1}, {0, 22}, {150, 30}, 24, UiPalette::Gold);
    reward->txtValue->outline = true;
    cell->itemValueCells.push_back(reward);
    // The icon is drawn art: a shade over it darkens it with the cell.
    cell->shade =
        UiFactory::Image(*slot, "shade", {0.5f, 0.5f}, {0, 0}, {64, 64}, Color(0, 0, 0, 0.5f), 12);
    cell->shade->gameObject().SetActive(false);

    // A unit's attack and hit points: beside the reward in the wide cell, under the caption in
    // the small ones.
    const Vec2 dmgAt = wide ? Vec2{60, -12} : Vec2{-34, 0};
    const Vec2 hpAt = wide ? Vec2{60, 12} : Vec2{34, 0};
    const Vec2 statAnchor = wide ? Vec2{0.5f, 0.5f} : Vec2{0.5f, 0};
    // In a small cell the two stat texts are anchored to the top, 40 down, each 68 wide and
    // centred at -34 and 34, so they meet at the middle without overlapping. In the wide cell both
    // sit at x 60, one 12 above and one 12 below the centre.
    cell->txtDmg =
        UiFactory::Text(go, "txtDmg", "", statAnchor, dmgAt + Vec2{0, wide ? 0.0f : 40.0f},
                        {wide ? 120.0f : 68.0f, 20}, wide ? 20.0f : 14.0f);
    cell->txtHp = UiFactory::Text(go, "txtHp", "", statAnchor, hpAt + Vec2{0, wide ? 0.0f : 40.0f},
                                  {wide ? 120.0f : 68.0f, 20}, wide ? 20.0f : 14.0f);

    // Leaves 8 on each side in a narrow cell and stops growing at 150: a width of 140 gives 124, a
    // width of 200 gives 150.
    const Vec2 buttonSize{std::min(size.x - 16, 150.0f), 40};
    cell->btnClaim = UiFactory::Button(go, "btnClaim", "CLAIM", {0.5f, 1}, {0, -8}, buttonSize,
                                       UiPalette::Green, 22);
    cell->btnClaimAds = UiFactory::AdButton(
        go, "btnClaimAds", "CLAIM", {0.5f, 1}, {0, -8}, buttonSize, UiPalette::Blue, 22,
        AdIconPlace({8, 0}, 26).Caption({17, 0}, buttonSize.x - 40, 20));

    UiImage* tick =
        UiFactory::Image(go, "objTick", {0.5f, 1}, {0, -8}, {40, 40}, UiPalette::Green, 20);
    // The check mark's points are fractions of the rectangle passed in, so it follows the tick's
    // size, while the stroke stays 5 thick.
    tick->painter = [](DrawList& l, const UiRect& r) {
        std::vector<Vec2f> pts{{r.x + r.w * 0.25f, r.y + r.h * 0.52f},
                               {r.x + r.w * 0.43f, r.y + r.h * 0.70f},
                               {r.x + r.w * 0.76f, r.y + r.h * 0.32f}};
        l.Polyline(pts, 5, Color(1, 1, 1, 1));
    };
    cell->objTick = tick;
    // Matches the initial NotAchieve state, in which none of the three is shown, until SetData
    // supplies a real one.
    for (UiElement* e : std::initializer_list<UiElement*>{cell->btnClaim, cell->btnClaimAds, tick})
        SetShown(e, false);
    return cell;
}

void DailyRewardCellView::SetData(const DailyRewardData& day, DailyRewardState s,
                                  PopupDailyReward& owner) {
    data = day;
    // Days count from zero in the data and from one on screen: day 0 reads "Day 1".
    if (txtDay) txtDay->text = "Day " + std::to_string(day.day + 1);
    // The first reward decides this for the whole day, and the result is passed to each visible
    // reward cell.
    const bool gold = !day.itemValues.empty() && day.itemValues[0].item == ItemID::Gold;
    for (std::size_t i = 0; i < itemValueCells.size(); ++i) {
        ItemValueCell* c = itemValueCells[i];
        const bool has = i < day.itemValues.size();
        SetShown(c, has);
        if (has)
            c->SetData(day.itemValues[i], gold ? std::optional<std::string>("") : std::nullopt);
    }
    // Both start empty and are assigned below in any case, so a cell refilled with a reward that
    // is not a unit loses the stats of the previous one.
    std::string dmg, hp;
    if (!day.itemValues.empty()) {
        const ItemID first = day.itemValues[0].item;
        if (ItemType::IsMeele(first) || ItemType::IsRange(first))
            if (const CharacterData* d = CharacterDataManager::Instance().Get(first)) {
                // The cast drops the fraction: 12.9 is shown as 12.
                dmg = "ATK " + std::to_string(int(d->baseAtk));
                hp = "HP " + std::to_string(int(d->baseHP));
            }
    }
    if (txtDmg) txtDmg->text = dmg;
    if (txtHp) txtHp->text = hp;
    setState(s);
    const int index = day.day;
    // The handlers hold the popup by reference, so it must outlive any click on these buttons. The
    // day index is captured by value and does not follow later changes to data.
    if (btnClaim) btnClaim->SetListener([&owner, index] { owner.OnClaim(index); });
    if (btnClaimAds) btnClaimAds->SetListener([&owner, index] { owner.OnClaimAds(index); });
}

void DailyRewardCellView::setState(DailyRewardState s) {
    state_ = s;
    SetShown(btnClaimAds, s == DailyRewardState::CountDown);
    SetShown(btnClaim, s == DailyRewardState::Achieved);
    SetShown(objTick, s == DailyRewardState::Claimed);
    const bool claimed = s == DailyRewardState::Claimed;
    // Base colours are captured when the list sizes differ, normally on the first call, before any
    // darkening. Reading them again from a darkened graphic would compound the tint: 0.8 becomes
    // 0.36, then 0.162. Graphics should therefore be complete before the first call.
    if (baseColors_.size() != graphics.size()) {
        baseColors_.clear();
        for (UiImage* g : graphics) baseColors_.push_back(g ? g->color : Color());
    }
    for (std::size_t i = 0; i < graphics.size(); ++i)
        if (UiImage* g = graphics[i]) {
            const Color b = baseColors_[i];
            g->color = claimed ? Color(b.r * dark.r, b.g * dark.g, b.b * dark.b, b.a * dark.a) : b;
        }
    SetShown(shade, claimed);
}

}  // namespace mf
