#include "ui/PopupSpinCard.h"

#include <algorithm>

#include "board/GameManager.h"
#include "board/LevelStage.h"
#include "board/Slot.h"
#include "board/UnitPurchase.h"
#include "core/CollectionUtil.h"
#include "core/ItemType.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "services/IAdsService.h"
#include "ui/AudioAssistant.h"
#include "ui/GameScene.h"
#include "ui/PopupManager.h"
#include "ui/PopupNotice.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

const std::vector<ItemRate> PopupSpinCard::listSpinCard = {
    {ItemID::SpinCardCell_1, 21}, {ItemID::SpinCardCell_2, 21}, {ItemID::SpinCardCell_3, 21},
    {ItemID::SpinCardCell_4, 10}, {ItemID::SpinCardCell_5, 10}, {ItemID::SpinCardCell_6, 10},
    {ItemID::SpinCardCell_7, 5},  {ItemID::SpinCardCell_8, 2},
};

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

ItemID PopupSpinCard::RandomCardID() {
    const ItemRate* r = CollectionUtil::GetRandomRate(listSpinCard);
    return r ? r->itemID : ItemID::SpinCardCell_1;
}

void PopupSpinCard::Build() {
    AddBackdrop();
    UiImage* panel = AddPanel(500, 640, "LUCKY CARDS");
    GameObject& p = panel->gameObject();
    for (int k = 0; k < 8; ++k) {
        int col = k < 3 ? k : (k == 3 ? 2 : (k < 7 ? 6 - k : 0));
        int row = k < 3 ? 0 : (k == 3 || k == 7 ? 1 : 2);
        UiImage* v = UiFactory::Image(p, "card" + std::to_string(k), {0.5f, 0},
                                      {float(col - 1) * 150.0f, 130.0f + float(row) * 150.0f},
                                      {130, 135}, UiPalette::PanelLight, 16);
        v->pivot = {0.5f, 0};
        Cell* cell = &cells[size_t(k)];
        cell->view = v;
        v->painter = [cell](DrawList& l, const UiRect& r) {
            if (cell->highlight)
                l.RoundRect(r.x - 5, r.y - 5, r.w + 10, r.h + 10, 20,
                            WithAlpha(UiPalette::Gold, 0.9f));
            l.RoundRect(r.x, r.y, r.w, r.h, 16, UiPalette::PanelLight);
            UiArt::ItemIcon(l, cell->heroID, {r.x + 20, r.y + 10, r.w - 40, r.h - 50});
            l.Text({r.x + r.w / 2, r.y + r.h - 22}, 20, std::string(ItemIDName(cell->heroID)),
                   Color(1, 1, 1, 1), TextAlign::Center, true, true);
        };
    }
    btnSpin = UiFactory::Button(p, "btnSpin", "SPIN", {0.5f, 1}, {0, -70}, {240, 84},
                                UiPalette::Green, 36);
    AddCloseButton();
    isPause = true;
}

void PopupSpinCard::OnShow() {
    Popup::OnShow();
    newListSpinCard = listSpinCard;
    for (size_t k = newListSpinCard.size(); k > 1; --k)
        std::swap(newListSpinCard[k - 1],
                  newListSpinCard[size_t(CollectionUtil::RandomInt(0, int(k)))]);
    for (size_t k = 0; k < cells.size(); ++k) {
        cells[k].spinCardID = newListSpinCard[k].itemID;
        cells[k].rate = newListSpinCard[k].rate;
        cells[k].heroID = UnitForWeight(int(cells[k].rate), CollectionUtil::RandomInt(0, 100));
        cells[k].highlight = false;
    }
    if (btnSpin) btnSpin->SetListener([this] { OnSpin(); });
}

void PopupSpinCard::OnSpin() {
    if (IsSpin) return;
    AudioAssistant::Play("BtnClick");
    GameManager* gm = GameManager::main();
    bool bonus = gm && gm->isLevelBonus;
    if (!bonus && !UnitPurchase::GetAvailableSlot()) {
        PopupNotice::Show("Message", "Not enough space");
        return;
    }
    Ref<PopupSpinCard> self(this);
    IAdsService::Current().ShowVideoReward(
        AdLocation::LuckySpinCard,
        [self] {
            if (PopupSpinCard* p = self.Get()) p->StartRoutine(p->RunSpin());
        },
        [] { PopupNotice::Show("RETRY", "Video Ads not available"); });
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
    if (!s) {
        if (u.userData) u.AddWaitingUnit(unit);
        return;
    }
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
    if (AudioAssistant::main)
        AudioAssistant::main->PlaySoundWhile("LuckySpin", [self = Ref<PopupSpinCard>(this)] {
            PopupSpinCard* p = self.Get();
            return p && p->IsSpin;
        });
    ItemID win = RandomCardID();
    int spinCount = CollectionUtil::RandomInt(4, 6);
    ItemID unit = ItemID::None;
    for (int lap = 0; lap < spinCount && unit == ItemID::None; ++lap) {
        for (auto& c : cells) {
            c.highlight = true;
            if (c.view)
                Tween::PunchScale(c.view->transform(), {0.2f, 0.2f, 0.2f}, 0.1f, 5, 1)
                    .SetRealtime();
            co_await WaitRealtime(double(spinCount - lap) * 0.03);
            if (lap == spinCount - 1 && c.spinCardID == win) {
                unit = c.heroID;
                break;
            }
            c.highlight = false;
        }
    }
    IsSpin = false;
    lastWin = unit;
    if (btnClose) btnClose->interactable = true;
    if (btnSpin) btnSpin->interactable = true;
    if (gs && gs->btnGroup) gs->btnGroup->interactable = true;
    if (unit == ItemID::None) co_return;
    AudioAssistant::Play(ItemIDName(unit));
    PlaceUnit(unit);
    co_await WaitRealtime(0.5);
    User& u = User::Instance();
    if (u.userData) {
        UserHero* h = u.GetHero(unit);
        if (h && !h->unlocked) u.UnlockHero(unit);
    }
    if (auto* m = PopupManager::Instance();
        m && PopupManager::HasTemplate(PopupID::PopupNewCharacter))
        m->OpenPopup(PopupID::PopupNewCharacter);
    co_await WaitRealtime(0.5);
}

}  // namespace mf
