#include "board/UnitPurchase.h"

#include <algorithm>
#include <cstdint>

#include "board/BoardUnits.h"
#include "board/FreeCells.h"
#include "board/GameManager.h"
#include "board/LevelStage.h"
#include "board/Slot.h"
#include "core/CollectionUtil.h"
#include "core/GameEvent.h"
#include "core/ItemType.h"
#include "core/NumberUtils.h"
#include "core/Saturating.h"
#include "engine/Log.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "services/IAudio.h"
#include "services/IPlayerStore.h"
#include "services/IScreens.h"
#include "services/IVibration.h"

namespace mf {

namespace {

// The waiting reward unit of that kind, or None.
ItemID FirstWaiting(bool melee) {
    for (ItemID id : User::Instance().GetListWaitingUnits())
        if (melee ? ItemType::IsMeele(id) : ItemType::IsRange(id)) return id;
    return ItemID::None;
}

std::vector<Slot*> FreeSlots() {
    const DoiHinh& formation = User::Instance().doiHinh();
    std::vector<Slot*> out;
    for (Slot* s : Slot::allPlayerSlots)
        if (std::find(formation.quanSlots.begin(), formation.quanSlots.end(), s->position()) ==
            formation.quanSlots.end())
            out.push_back(s);
    return out;
}

Slot* Pick(bool melee) {
    auto free = FreeSlots();
    std::vector<int2> cells;
    for (Slot* s : free) cells.push_back(s->position());
    const int2* c = melee ? FreeCells::Melee(cells) : FreeCells::Range(cells);
    if (!c) return nullptr;
    return free[static_cast<size_t>(c - cells.data())];
}

bool IsBonusLevel() {
    GameManager* gm = GameManager::main();
    return gm && gm->isLevelBonus;
}

}  // namespace

ItemID UnitPurchase::meeleID() {
    const auto& chain = ItemType::MeelesMergeOrder();
    return chain.empty() ? ItemID::Danh_Gan_1 : chain.front();
}

ItemID UnitPurchase::rangeID() {
    const auto& chain = ItemType::RangesMergeOrder();
    return chain.empty() ? ItemID::Danh_Xa_1 : chain.front();
}

LevelStage* UnitPurchase::Stage() {
    GameManager* gm = GameManager::main();
    return gm && !gm->isLevelBonus ? gm->map : nullptr;
}

GameContext& UnitPurchase::Services() {
    GameManager* gm = GameManager::main();
    if (!gm) throw MissingLink("UnitPurchase: no match is running to buy into");
    return gm->context();
}

Slot* UnitPurchase::GetAvailableSlot() {
    auto free = FreeSlots();
    Slot** s = CollectionUtil::GetRandom(free);
    return s ? *s : nullptr;
}

Slot* UnitPurchase::GetAvailableMeleeSlot() {
    return Pick(true);
}
Slot* UnitPurchase::GetAvailableRangeSlot() {
    return Pick(false);
}

UnitPurchase::Button UnitPurchase::MeleeButton() {
    return MakeButton(true);
}
UnitPurchase::Button UnitPurchase::RangeButton() {
    return MakeButton(false);
}

UnitPurchase::Button UnitPurchase::MakeButton(bool melee) {
    User& user = User::Instance();
    Button b;
    if (IsBonusLevel()) {
        b.shown = false;
        return b;
    }
    b.price = melee ? user.GoldBuyMeele() : user.GoldBuyRange();
    if ((melee ? user.ThuaSlotMeeleAds() : user.ThuaSlotRangeAds()) > 0) b.price = 0;
    ItemID waiting = FirstWaiting(melee);
    if (waiting != ItemID::None) {
        b.unitIcon = waiting;
        b.price = 0;
    } else {
        b.unitIcon = melee ? meeleID() : rangeID();
    }
    if (user.IsCompletedTutID(TutID::Level2)) b.shown = !FreeSlots().empty();
    if (user.Item(ItemID::Gold) < b.price) {
        b.ads = true;
        b.priceIcon = ItemID::Ads;
        b.priceText = "FREE";
        b.extraShown = true;
    } else {
        b.ads = false;
        b.priceIcon = ItemID::Gold;
        b.priceText = b.price <= 0 ? "Free" : NumberUtils::ToKMB(b.price);
        b.extraShown = false;
    }
    return b;
}

bool UnitPurchase::OnBuyMeele() {
    return Buy(true);
}
bool UnitPurchase::OnBuyRange() {
    return Buy(false);
}
void UnitPurchase::OnBuyAdsMeele() {
    BuyAds(true);
}
void UnitPurchase::OnBuyAdsRange() {
    BuyAds(false);
}

void UnitPurchase::TapMeele() {
    if (MeleeButton().ads)
        OnBuyAdsMeele();
    else
        OnBuyMeele();
}

void UnitPurchase::TapRange() {
    if (RangeButton().ads)
        OnBuyAdsRange();
    else
        OnBuyRange();
}

bool UnitPurchase::Buy(bool melee) {
    User& user = User::Instance();
    const Button button = MakeButton(melee);
    if (!button.shown && IsBonusLevel()) return false;
    // The button never takes coins it cannot: below the price it offers the advertisement.
    if (user.Item(ItemID::Gold) < button.price) {
        Log::Warn("Not enough Gold for a unit ({} < {})", user.Item(ItemID::Gold), button.price);
        return false;
    }
    // No cell for the unit (the buttons show on a full board until the tutorial is over): the
    // tap buys nothing rather than take coins, an owed unit or a waiting one for no unit.
    if (Stage() && !(melee ? GetAvailableMeleeSlot() : GetAvailableRangeSlot())) {
        Log::Info("No free cell for a unit");
        return false;
    }
    // The first tutorial level teaches the ranged button, the second the melee one.
    if (!user.IsCompletedTutID(melee ? TutID::Level2 : TutID::Level1))
        GameEvent::OnClickTut.Invoke();
    Services().audio->PlaySound("BtnClick");
    user.AddItem(ItemID::Gold, -std::int64_t(button.price));
    const int owed = melee ? user.ThuaSlotMeeleAds() : user.ThuaSlotRangeAds();
    if (owed >= 1) {
        // This purchase delivers an owed unit for nothing; the price does not rise.
        if (melee)
            user.SetThuaSlotMeeleAds(0);
        else
            user.SetThuaSlotRangeAds(0);
    } else {
        ItemID waiting = FirstWaiting(melee);
        if (waiting != ItemID::None) {
            user.RemoveWaitingUnit(waiting);
            const bool placed = Claim(waiting, melee);
            Services().player->SaveOnce();  // one write: the coins and the unit together
            return placed;
        }
        if (melee)
            user.SetGoldBuyMeele(Saturating::Add(user.GoldBuyMeele(), kPriceStep));
        else
            user.SetGoldBuyRange(Saturating::Add(user.GoldBuyRange(), kPriceStep));
    }
    const bool placed = Claim(melee ? meeleID() : rangeID(), melee);
    Services().player->SaveOnce();  // one write: the coins, the price and the unit together
    return placed;
}

void UnitPurchase::BuyAds(bool melee) {
    User& user = User::Instance();
    user.SetIsWatchAdsBuyUnit(true);
    GameContext& ctx = Services();
    ctx.player->SaveOnce();
    ctx.audio->PlaySound("BtnClick");
    ctx.ads->ShowVideoReward(
        AdLocation::BuyMeele,
        [melee, store = ctx.player] {
            const ItemID id = melee ? meeleID() : rangeID();
            for (int i = 0; i < kAdsGrant; ++i) Claim(id, melee);
            // The grant is over: a later unit without a cell is no longer owed.
            User& u = User::Instance();
            if (u.IsWatchAdsBuyUnit()) u.SetIsWatchAdsBuyUnit(false);
            store->SaveOnce();  // both units, an owed one and the flag together
        },
        [screens = ctx.screens] { screens->OpenNotice("RETRY", "Video Ads not available"); });
}

bool UnitPurchase::ClaimMeele(ItemID id) {
    return Claim(id, true);
}
bool UnitPurchase::ClaimRange(ItemID id) {
    return Claim(id, false);
}

bool UnitPurchase::Claim(ItemID id, bool melee) {
    User& user = User::Instance();
    LevelStage* stage = Stage();
    if (!stage) {
        // A bonus level has no formation to place into: the unit waits for the next match.
        user.AddWaitingUnit(id);
        return false;
    }
    Slot* slot = melee ? GetAvailableMeleeSlot() : GetAvailableRangeSlot();
    if (!slot) {
        if (user.IsWatchAdsBuyUnit()) {
            if (melee)
                user.SetThuaSlotMeeleAds(Saturating::Add(user.ThuaSlotMeeleAds(), 1));
            else
                user.SetThuaSlotRangeAds(Saturating::Add(user.ThuaSlotRangeAds(), 1));
            user.SetIsWatchAdsBuyUnit(false);
        }
        return false;
    }
    int2 cell = slot->position();
    // The tutorial places the first melee unit at (2, 0) and the first ranged unit at (0, 0).
    const int2 tutCell = melee ? int2(2, 0) : int2(0, 0);
    const TutID step = melee ? TutID::Level2 : TutID::Level1;
    const auto& taken = user.doiHinh().quanSlots;
    if (!user.IsCompletedTutID(step) &&
        std::find(taken.begin(), taken.end(), tutCell) == taken.end())
        cell = tutCell;
    GameContext& services = Services();
    services.audio->PlaySound(GameManager::main()->units().CharacterName(id));
    services.vibration->Vibrate(IVibration::Kind::Light);
    stage->SpawnContent(id, cell, 1);
    user.AddContentDoiHinh(id, cell);
    return true;
}

}  // namespace mf
