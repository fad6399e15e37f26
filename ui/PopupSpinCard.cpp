/*
 * Deals eight weighted cards around a ring, each showing a unit with its attack and hit points,
 * and gives one away for a rewarded advertisement. OnShow shuffles the weighted list and fills the
 * cells through SetCard, so the units are settled before the player spins. OnSpin starts the
 * advertisement, and its success starts RunSpin, which draws a card by weight, walks the highlight
 * to it and hands its unit to PlaceUnit. IsSpin and adPlaying_ together refuse a second spin while
 * an advertisement or a walk is under way.
 */
#include "ui/PopupSpinCard.h"

#include "engine/Log.h"

#include <algorithm>

#include "board/GameManager.h"
#include "board/LevelStage.h"
#include "board/Slot.h"
#include "board/UnitPurchase.h"
#include "characters/CharacterDataManager.h"
#include "core/CollectionUtil.h"
#include "core/ItemType.h"
#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "services/IAudio.h"
#include "services/IPlayerStore.h"
#include "ui/AudioAssistant.h"
#include "ui/GameScene.h"
#include "ui/PopupManager.h"
#include "ui/PopupNewCharacter.h"
#include "ui/PopupNotice.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

// The weights add up to 100 (3 x 21 + 3 x 10 + 5 + 2). Each weight is also the key UnitForWeight
// switches on, so a new value here needs its own case there, or the card falls back to Danh_Gan_1.
const std::vector<ItemRate> PopupSpinCard::listSpinCard = {
    {ItemID::SpinCardCell_1, 21}, {ItemID::SpinCardCell_2, 21}, {ItemID::SpinCardCell_3, 21},
    {ItemID::SpinCardCell_4, 10}, {ItemID::SpinCardCell_5, 10}, {ItemID::SpinCardCell_6, 10},
    {ItemID::SpinCardCell_7, 5},  {ItemID::SpinCardCell_8, 2},
};

// Each weight stands for a pair of units, and r picks between them at 51: for weight 10, r = 50
// gives Danh_Xa_2 and r = 51 gives Danh_Gan_2. The low side is the Gan unit for weight 21 but the
// Xa unit for the other three.
ItemID PopupSpinCard::UnitForWeight(int w, int r) {
    bool low = r < 51;
    switch (w) {
        case 21:
            return low ? ItemID::Danh_Gan_1 : ItemID::Danh_Xa_1;
        case 10:
            return low ? ItemID::Danh_Xa_2 : ItemID::Danh_Gan_2;
        case 5:
            return low ? ItemID::Danh_Xa_3 : ItemID::Danh_Gan_3;
        case 2:
            return low ? ItemID::Danh_Xa_4 : ItemID::Danh_Gan_4;
        default:
            return ItemID::Danh_Gan_1;
    }
}

// The first card stands in when the draw returns null.
ItemID PopupSpinCard::RandomCardID() {
    const ItemRate* r = CollectionUtil::GetRandomRate(listSpinCard);
    return r ? r->itemID : ItemID::SpinCardCell_1;
}

void PopupSpinCard::Build() {
    // Eight cards in a ring of three by three, the spin button in the middle square, so the
    // button never covers a card.
    constexpr float kCardW = 130, kCardH = 160, kPitchX = 146, kPitchY = 172, kTop = 96;
    AddBackdrop();
    UiImage* panel = AddPanel(480, kTop + 3 * kPitchY + 12, "LUCKY CARDS");
    GameObject& p = panel->gameObject();
    for (int k = 0; k < 8; ++k) {
        // Index order runs clockwise from the top left: 0 to 2 along the top, 3 at the right, 4 to
        // 6 back along the bottom, 7 at the left. For k = 5 this gives column 1, row 2. RunSpin
        // walks the cells by index, so this order is what makes the highlight circle the ring.
        int col = k < 3 ? k : (k == 3 ? 2 : (k < 7 ? 6 - k : 0));
        int row = k < 3 ? 0 : (k == 3 || k == 7 ? 1 : 2);
        UiImage* v = UiFactory::Image(p, "card" + std::to_string(k), {0.5f, 0},
                                      {float(col - 1) * kPitchX, kTop + float(row) * kPitchY},
                                      {kCardW, kCardH}, UiPalette::PanelLight, 16);
        v->pivot = {0.5f, 0};
        // The painter reads the cell at every draw, so writing its fields is enough to change the
        // card. The cell must stay at this address as long as the view can draw.
        Cell* cell = &cells[size_t(k)];
        cell->view = v;
        v->painter = [cell](DrawList& l, const UiRect& r) {
            // Drawn before the card and 5 units larger on each side, so only a gold rim stays
            // visible.
            if (cell->highlight)
                l.RoundRect(r.x - 5, r.y - 5, r.w + 10, r.h + 10, 20,
                            WithAlpha(UiPalette::Gold, 0.9f));
            l.RoundRect(r.x, r.y, r.w, r.h, 16, UiPalette::PanelLight);
            UiArt::ItemIcon(l, cell->heroID, {r.x + r.w / 2 - 34, r.y + 8, 68, 68});
            float cx = r.x + r.w / 2;
            l.Text({cx, r.y + 94}, 19, cell->name, Color(1, 1, 1, 1), TextAlign::Center, true,
                   true);
            l.Text({cx, r.y + 120}, 17, "ATK " + cell->atk, HexColor(0xFF9F8A), TextAlign::Center,
                   true, true);
            l.Text({cx, r.y + 142}, 17, "HP " + cell->hp, HexColor(0x9BE58C), TextAlign::Center,
                   true, true);
        };
    }
    // The middle square starts at 96 + 172 = 268; adding (160 - 96) / 2 = 32 centres the 96-high
    // button in it, at 300.
    btnSpin =
        UiFactory::Button(p, "btnSpin", "SPIN", {0.5f, 0}, {0, kTop + kPitchY + (kCardH - 96) / 2},
                          {kCardW, 96}, UiPalette::Green, 34);
    btnSpin->pivot = {0.5f, 0};
    AddCloseButton();
    isPause = true;
}

void PopupSpinCard::SetCard(Cell& cell, ItemID spinCardID, float rate) {
    cell.spinCardID = spinCardID;
    cell.rate = rate;
    // The unit is drawn when the card is dealt, so the card shows exactly what it will pay.
    cell.heroID = UnitForWeight(int(rate), CollectionUtil::RandomInt(0, 100));
    cell.highlight = false;
    const CharacterData* d = CharacterDataManager::Instance().Get(cell.heroID);
    if (!d) Log::Error("No character data for the card unit {}", ItemIDName(cell.heroID));
    // A unit without data shows question marks but keeps its heroID, so it can still be won.
    cell.name = d && !d->characterName.empty() ? d->characterName : "?";
    cell.atk = d ? NumberUtils::ToKMB(d->baseAtk) : "?";
    cell.hp = d ? NumberUtils::ToKMB(d->baseHP) : "?";
}

void PopupSpinCard::OnShow() {
    Popup::OnShow();
    newListSpinCard = listSpinCard;
    // A Fisher-Yates shuffle from the back: with k = 8, entry 7 swaps with one of 0 to 7. It
    // relies on RandomInt leaving out its upper bound, since k itself would index past the end on
    // the first pass.
    for (size_t k = newListSpinCard.size(); k > 1; --k)
        std::swap(newListSpinCard[k - 1],
                  newListSpinCard[size_t(CollectionUtil::RandomInt(0, int(k)))]);
    for (size_t k = 0; k < cells.size(); ++k)
        SetCard(cells[k], newListSpinCard[k].itemID, newListSpinCard[k].rate);
    if (btnSpin) btnSpin->SetListener([this] { OnSpin(); });
}

void PopupSpinCard::OnSpin() {
    if (IsSpin || adPlaying_) return;
    PlaySound("BtnClick");
    GameManager* gm = GameManager::main();
    bool bonus = gm && gm->isLevelBonus;
    // Checked before the advertisement, so nobody watches one with no room for the prize. A bonus
    // level skips the check because PlaceUnit puts the unit on the waiting list there.
    if (!bonus && !UnitPurchase::GetAvailableSlot()) {
        PopupNotice::Show("Message", "Not enough space");
        return;
    }
    // The advertisement may end after the popup is gone, so the callbacks hold a Ref and test it
    // instead of capturing this.
    Ref<PopupSpinCard> self(this);
    adPlaying_ = true;
    Services().ads->ShowVideoReward(
        AdLocation::LuckySpinCard,
        [self] {
            if (PopupSpinCard* p = self.Get()) {
                p->adPlaying_ = false;
                p->IsSpin = true;  // no gap before the spin starts turning
                p->StartRoutine(p->RunSpin());
            }
        },
        [self] {
            // Releasing the lock here lets the player try again after a failed advertisement.
            if (PopupSpinCard* p = self.Get()) p->adPlaying_ = false;
            PopupNotice::ShowAdsUnavailable();
        });
}

void PopupSpinCard::PlaceUnit(ItemID unit) {
    GameManager* gm = GameManager::main();
    User& u = User::Instance();
    // No stage of units on a bonus level: the unit waits for the next normal board.
    if (!gm || gm->isLevelBonus || !gm->map) {
        if (u.userData) u.AddWaitingUnit(unit);
        return;
    }
    Slot* s = ItemType::IsRange(unit) ? UnitPurchase::GetAvailableRangeSlot()
                                      : UnitPurchase::GetAvailableMeleeSlot();
    // OnSpin asked for a slot before the unit's kind was known, so there may be none for this
    // kind; the unit then waits too.
    if (!s) {
        if (u.userData) u.AddWaitingUnit(unit);
        return;
    }
    // The board and the player's line-up get the same position, so the two agree on where the unit
    // stands.
    gm->map->SpawnContent(unit, s->position(), 1.0f);
    if (u.userData) u.AddContentDoiHinh(unit, s->position());
}

Routine PopupSpinCard::RunSpin() {
    IsSpin = true;
    if (btnClose) btnClose->interactable = false;
    if (btnSpin) btnSpin->interactable = false;
    GameScene* gs = GameScene::main();
    if (gs && gs->btnGroup) gs->btnGroup->interactable = false;
    for (auto& c : cells) c.highlight = false;
    Services().audio->PlaySoundWhile("LuckySpin", [self = Ref<PopupSpinCard>(this)] {
        PopupSpinCard* p = self.Get();
        return p && p->IsSpin;
    });
    // The winner is fixed before the highlight moves; the walk only leads to it.
    ItemID win = RandomCardID();
    int spinCount = CollectionUtil::RandomInt(4, 6);
    ItemID unit = ItemID::None;
    for (int lap = 0; lap < spinCount && unit == ItemID::None; ++lap) {
        for (auto& c : cells) {
            c.highlight = true;
            if (c.view)
                Tween::PunchScale(c.view->transform(), {0.2f, 0.2f, 0.2f}, 0.1f, 5, 1)
                    .SetRealtime();
            // The walk speeds up lap by lap: with four laps each card is lit for 0.12, 0.09, 0.06
            // and then 0.03 seconds.
            co_await WaitRealtime(double(spinCount - lap) * 0.03);
            // Only the last lap may stop. Leaving here skips the reset below, so the winning card
            // stays lit, and the unit now set ends the outer loop.
            if (lap == spinCount - 1 && c.spinCardID == win) {
                unit = c.heroID;
                break;
            }
            c.highlight = false;
        }
    }
    // Clearing this also ends the looping sound, whose condition reads it.
    IsSpin = false;
    lastWin = unit;
    if (btnClose) btnClose->interactable = true;
    if (btnSpin) btnSpin->interactable = true;
    if (gs && gs->btnGroup) gs->btnGroup->interactable = true;
    if (unit == ItemID::None) co_return;
    PlaySound(ItemIDName(unit));
    PlaceUnit(unit);
    // The unit and its hero's unlock are one win, saved once: the announcement half a second
    // later only shows it, so an end in between loses nothing.
    User& u = User::Instance();
    bool isNew = false;
    if (u.userData) {
        // A hero already unlocked, or with no record, leaves isNew false, and the unit is
        // announced as a free character.
        UserHero* h = u.GetHero(unit);
        if (h && !h->unlocked) {
            u.UnlockHero(unit);
            isNew = true;
        }
    }
    Services().player->SaveOnce();
    co_await WaitRealtime(0.5);
    PopupNewCharacter::Open(isNew ? "New Character" : "Free Character", unit, isNew);
    co_await WaitRealtime(0.5);
}

}  // namespace mf
