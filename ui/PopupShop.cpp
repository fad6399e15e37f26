/*
 * Runs a shop with two tabs over the same panel area, one paying coins for videos and one choosing
 * the battle map. SetTab is the centre: it shows one tab's cells, hides the other's and refreshes
 * what became visible. On the coin tab, Update keeps the daily count and the countdowns current,
 * and a finished video stores the count, the coins and the timers as one group before any
 * animation. On the map tab, a choice goes to the store, and the cells are redrawn when
 * OnChangeMap comes back. That subscription lasts from OnShow to Close.
 */
#include "ui/PopupShop.h"

#include <string>

#include "board/GridCreator.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "core/CollectionUtil.h"
#include "core/GameEvent.h"
#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SaveGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCatalog.h"
#include "player/ShopManager.h"
#include "player/TimeSchedule.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "ui/AudioAssistant.h"
#include "ui/BattleArt.h"
#include "ui/CoinFlight.h"
#include "ui/PopupNotice.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
// The distance from one map row to the next; a cell is 10 less, 102 high, which leaves the gap.
constexpr float kMapRow = 112;

// The boss of the challenge that rewards a map: its formation's unit with the highest attack.
std::string BossNameFor(ItemID map) {
    const CharacterDataManager& defs = CharacterDataManager::Instance();
    for (const LevelChallengeData& d : GridCreator::Instance().levelChallengeDatas) {
        if (d.mapReward != map) continue;
        ItemID best = ItemID::None;
        int bestAtk = 0;
        for (ItemID id : d.levelChallengeDoiHinh.quanIDs) {
            const CharacterData* c = defs.Get(id);
            // The first known unit is taken even with an attack of 0. After that only a strictly
            // higher attack wins, so for 5, 9, 9 the second unit is the boss.
            if (c && (best == ItemID::None || c->baseAtk > bestAtk)) {
                best = id;
                bestAtk = c->baseAtk;
            }
        }
        const CharacterData* c = defs.Get(best);
        // If the chosen unit has no definition, the search goes on to a later challenge with the
        // same reward. An empty result means none was found.
        if (c) return c->characterName.empty() ? ToString(best) : c->characterName;
    }
    return {};
}
}  // namespace

void PopupShop::Build() {
    AddBackdrop(0.7f);
    UiImage* panel = AddPanel(540, 880, "SHOP");
    AddCloseButton();
    GameObject& p = panel->gameObject();
    btnShopGold = UiFactory::Button(p, "btnShopGold", "COINS", {0.5f, 0}, {-120, 100}, {220, 56},
                                    UiPalette::Header, 26);
    btnShopMap = UiFactory::Button(p, "btnShopMap", "MAPS", {0.5f, 0}, {120, 100}, {220, 56},
                                   UiPalette::Grey, 26);
    btnShopGold->SetListener([this] {
        PlaySound("BtnClick");
        SetTab(PopupShopTab::ShopGold);
    });
    btnShopMap->SetListener([this] {
        PlaySound("BtnClick");
        SetTab(PopupShopTab::ShopMap);
    });

    // The advertisement cell.
    UiImage* ads = UiFactory::Image(p, "adsShopCellView", {0.5f, 0}, {0, 330}, {480, 300},
                                    UiPalette::PanelLight, 18);
    adsCell.root = ads;
    GameObject& a = ads->gameObject();
    UiFactory::Text(a, "txtFreeCoins", "FREE COINS", {0.5f, 0}, {0, 36}, {400, 40}, 30,
                    UiPalette::Gold);
    adsCell.coin = UiFactory::Image(a, "coin", {0.5f, 0}, {-70, 90}, {60, 60}, Color(0, 0, 0, 0));
    adsCell.coin->painter = [](DrawList& l, const UiRect& r) {
        UiArt::ItemIcon(l, ItemID::Gold, r);
    };
    adsCell.txtReward =
        UiFactory::Text(a, "txtReward", "", {0.5f, 0}, {40, 90}, {160, 50}, 38, UiPalette::Gold);
    adsCell.txtRemainToday =
        UiFactory::Text(a, "txtRemainToday", "", {0.5f, 0}, {0, 146}, {420, 30}, 22);
    adsCell.txtResetTime = UiFactory::Text(a, "txtResetTime", "", {0.5f, 0}, {0, 176}, {420, 26},
                                           18, HexColor(0xC9D6F2));
    adsCell.btnClaim = UiFactory::Button(a, "btnClaimAds", "WATCH", {0.5f, 1}, {0, -24}, {220, 64},
                                         UiPalette::Green, 28);
    adsCell.btnClaim->SetListener([this] { OnClaimAds(); });

    // One cell per row of the map table, in its order.
    const auto& maps = PlayerCatalog::Current().listMapItems;
    // Rows start at 190 and step by kMapRow: 190, 302, 414 and so on. They overlap the
    // advertisement cell's area, which works because SetTab never shows both.
    for (size_t i = 0; i < maps.size(); ++i) {
        ShopMapCellView c;
        c.mapID = maps[i].map;
        const std::string id = ToString(c.mapID);
        UiImage* row = UiFactory::Image(p, "shopMapCellView_" + id, {0.5f, 0},
                                        {0, 190 + kMapRow * static_cast<float>(i)},
                                        {500, kMapRow - 10}, UiPalette::PanelLight, 14);
        c.root = row;
        GameObject& r = row->gameObject();
        c.picture = UiFactory::Image(r, "picture", {0, 0.5f}, {58, 0}, {96, 80}, Color(0, 0, 0, 0));
        // A copy for the painter and the button's listener: `c` is a local that is copied into
        // mapCells, so a reference to it would not outlive this pass.
        const ItemID map = c.mapID;
        c.picture->painter = [map](DrawList& l, const UiRect& rect) {
            const BattleArt::MapLook& look = BattleArt::Instance().LookOf(map);
            l.RoundRect(rect.x, rect.y, rect.w, rect.h / 2, 8, look.far);
            l.RoundRect(rect.x, rect.y + rect.h / 2, rect.w, rect.h / 2, 8, look.near);
            l.Rect(rect.x, rect.y + rect.h / 2 - 4, rect.w, 8, look.river);
        };
        // Name and bonuses on the left, the lock text or the select button on the right.
        auto left = [&](const char* name, float y, float h, float size, Color col) {
            UiText* t = UiFactory::Text(r, name, "", {0, 0.5f}, {170, y}, {170, h}, size, col);
            t->align = TextAlign::Left;
            return t;
        };
        c.txtName = left("txtName", -28, 30, 24, UiPalette::White);
        c.txtHp = left("txtHp", 2, 24, 16, UiPalette::White);
        c.txtDmg = left("txtDmg", 26, 24, 16, UiPalette::White);
        // Sits where the two bonus lines would be; SetMapCell shows it when the map has neither
        // bonus.
        c.txtFree = left("txtFree", 10, 24, 18, HexColor(0xC9D6F2));
        c.txtFree->text = "FREE";
        // The lock text, the select button and the "IN USE" text share the right edge, and
        // SetMapCell leaves one of them visible.
        c.txtLock =
            UiFactory::Text(r, "txtLock", "", {1, 0.5f}, {-10, 0}, {150, 80}, 16, UiPalette::Red);
        c.btnSelect = UiFactory::Button(r, "btnSelect_" + id, "USE", {1, 0.5f}, {-20, 0}, {130, 50},
                                        UiPalette::Green, 24);
        c.btnSelect->SetListener([this, map] { OnSelectMap(map); });
        c.selected = UiFactory::Text(r, "selected_" + id, "IN USE", {1, 0.5f}, {-20, 0}, {130, 50},
                                     22, UiPalette::Gold);
        mapCells.push_back(c);
    }
}

// Called before the popup is shown, this picks the opening tab: SetTab remembers it and OnShow
// applies it again.
void PopupShop::SetData(PopupShopTab tab) {
    SetTab(tab);
}

void PopupShop::OnShow() {
    GameEvent::OnChangeMap.Subscribe<&PopupShop::RefreshMaps>(this);
    // Fills the cells before the base class shows the popup, so old contents do not appear first.
    SetTab(tab_);
    Popup::OnShow();
}

void PopupShop::Close() {
    // Pairs with the subscription in OnShow, so a closed shop no longer reacts to map changes.
    GameEvent::OnChangeMap.RemoveListener<&PopupShop::RefreshMaps>(this);
    Popup::Close();
}

void PopupShop::SetTab(PopupShopTab tab) {
    tab_ = tab;
    const bool gold = tab == PopupShopTab::ShopGold;
    btnShopGold->color = gold ? UiPalette::Header : UiPalette::Grey;
    btnShopMap->color = gold ? UiPalette::Grey : UiPalette::Header;
    adsCell.root->gameObject().SetActive(gold);
    // All rows are switched on before SetMapCell runs, because that call may switch one off again
    // when its map has no record.
    for (ShopMapCellView& c : mapCells) c.root->gameObject().SetActive(!gold);
    if (gold)
        SetAdsCell();
    else
        for (ShopMapCellView& c : mapCells) SetMapCell(c);
}

// ---- coins for advertisements ----

void PopupShop::SetAdsCell() {
    // Runs each time the coin tab is set, so the offer is drawn anew. With r = 3 at level 10 it is
    // 3 * (10 * 200 + 1000) = 9000; the product is made in 64 bits and capped at INT32_MAX before
    // the cast.
    const int level = user_.userData ? user_.Item(ItemID::PlayingLevel) : 0;
    const int r = CollectionUtil::RandomInt(2, 5);
    adsCell.reward = static_cast<int>(
        std::min<long long>(INT32_MAX, r * (static_cast<long long>(level) * 200 + 1000)));
    adsCell.txtReward->text = NumberUtils::ToKMB(adsCell.reward);
    TickAds();
}

void PopupShop::Update() {
    // Countdowns need refreshing only while the coin cell is on show.
    if (tab_ == PopupShopTab::ShopGold && adsCell.root->gameObject().activeSelf()) TickAds();
}

void PopupShop::TickAds() {
    ScheduleTask* today = schedule_.GetScheduleTask(ScheduleID::AdsWatchToday);
    // The button's state before the refresh is kept so that OnShopNotice is raised once, when the
    // button turns from off to on, and not at every tick.
    const bool wasOn = adsCell.btnClaim->interactable;
    // Rolls the day over when its countdown has run out: the count returns to 0 and the countdown
    // starts again. A day that was never started is left alone; OnClaimAds starts it.
    if (today && today->started && schedule_.IsFinished(*today)) {
        // The new day's count and its countdowns land together.
        SaveGroup group;
        shop_.SetAdsWatchToday(0);
        schedule_.StartTask(*today);
        // A new day also ends the wait after the last advertisement of the day before.
        if (ScheduleTask* delay = schedule_.GetScheduleTask(ScheduleID::AdsWatchDelay))
            schedule_.Reset(*delay);
    }
    RefreshAdsCell();
    if (!wasOn && adsCell.btnClaim->interactable) GameEvent::OnShopNotice.Invoke();
}

void PopupShop::RefreshAdsCell() {
    const int watched = shop_.AdsWatchToday();
    adsCell.txtRemainToday->text = "Remaining Today : " + std::to_string(watched) + "/" +
                                   std::to_string(ShopManager::MaxAdsPerDay);
    const bool more = watched < ShopManager::MaxAdsPerDay;
    const ScheduleTask* delay = schedule_.GetScheduleTask(ScheduleID::AdsWatchDelay);
    const ScheduleTask* today = schedule_.GetScheduleTask(ScheduleID::AdsWatchToday);
    // A missing delay task counts as waited, so it does not block the claim.
    const bool waited = !delay || schedule_.IsFinished(*delay);
    adsCell.btnClaim->interactable = more && waited;
    // Picks the countdown that stands in the way: none if a video can be watched now, the short
    // delay if videos are left but the wait is running, and the day's countdown once the daily
    // count is used up.
    const ScheduleTask* shown = more ? (waited ? nullptr : delay) : today;
    adsCell.txtResetTime->text =
        shown ? "Reset Time: " + TimeSchedule::GetStringTime(schedule_.RemainSeconds(*shown)) : "";
}

void PopupShop::OnClaimAds() {
    PlaySound("BtnClick");
    // The wait may have ended or the count changed since the last tick, so the button is brought
    // up to date before its state decides.
    RefreshAdsCell();
    if (!adsCell.btnClaim->interactable) return;
    Ref<PopupShop> self(this);
    Services().ads->ShowVideoReward(
        AdLocation::AdsUpgradeSkill,
        [self] {
            PopupShop* p = self.Get();
            // The limit is checked again when the video ends, because the count may have moved
            // while it played.
            if (!p || p->shop_.AdsWatchToday() >= ShopManager::MaxAdsPerDay) return;
            // Kept in a local, so a new offer drawn later cannot change the amount in the middle
            // of the payment.
            const int reward = p->adsCell.reward;
            // The count, the whole reward and the countdowns are saved together, before
            // anything flies.
            SaveGroup group;
            p->shop_.SetAdsWatchToday(p->shop_.AdsWatchToday() + 1);
            if (p->user_.userData) {
                p->user_.AddItem(ItemID::Gold, reward, AdLocation::None);
                p->user_.Save();
            }
            TimeSchedule& s = p->schedule_;
            // The day's countdown runs from the first advertisement if nothing started it.
            ScheduleTask* today = s.GetScheduleTask(ScheduleID::AdsWatchToday);
            if (today && !today->started) s.StartTask(*today);
            // The count already includes this video. After the last one of the day no short wait
            // is started, since the day's countdown alone decides when the next is possible.
            if (ScheduleTask* delay = s.GetScheduleTask(ScheduleID::AdsWatchDelay);
                delay && p->shop_.AdsWatchToday() < ShopManager::MaxAdsPerDay)
                s.StartTask(*delay);
            // Committed before the event, so its listeners and the refreshed cell work from stored
            // values.
            group.Commit();
            GameEvent::OnShopNotice.Invoke();
            p->RefreshAdsCell();
            p->adsCell.btnClaim->interactable = false;
            CoinFlight::Fly(*p->Services().audio, reward, p->adsCell.coin->CanvasCenter(), [self] {
                // Once the coins have landed the cell is worked out again from the store, if the
                // shop still exists.
                if (PopupShop* q = self.Get()) q->RefreshAdsCell();
            });
        },
        PopupNotice::ShowAdsUnavailable);
}

// ---- maps ----

void PopupShop::SetMapCell(ShopMapCellView& c) {
    const MapInfo* row = shop_.MapRow(c.mapID);
    const UserMapItem* record = shop_.ready() ? shop_.GetMap(c.mapID) : nullptr;
    // A map needs both a row in the table and the player's record; without either, its cell is
    // hidden and the rest of the shop carries on.
    if (!row || !record) {
        Log::Warn("Map {} has no record in the shop; its cell is left out", ToString(c.mapID));
        c.root->gameObject().SetActive(false);
        return;
    }
    // The table holds fractions, the cell whole percents: 0.25 becomes 25. The small addition
    // makes up for float error before the cast cuts the decimals, so 14.9999 gives 15 and not 14.
    c.dmgInc = static_cast<int>(row->dmgInc * 100.0f + 1e-3f);
    c.hpInc = static_cast<int>(row->hpInc * 100.0f + 1e-3f);
    c.txtName->text = row->name;
    c.txtHp->text = "All hit point <color=green>+ " + std::to_string(c.hpInc) + "%</color>";
    c.txtDmg->text = "All damage <color=green>+ " + std::to_string(c.dmgInc) + "%</color>";
    c.txtHp->gameObject().SetActive(c.hpInc > 0);
    c.txtDmg->gameObject().SetActive(c.dmgInc > 0);
    c.txtFree->gameObject().SetActive(c.hpInc == 0 && c.dmgInc == 0);
    // These two flags decide the right-hand side: locked shows the lock text, unlocked and in use
    // shows "IN USE", and unlocked but not in use shows the button.
    const bool unlocked = record->isUnlock;
    const bool inUse = unlocked && shop_.UsingMap() == c.mapID;
    c.selected->gameObject().SetActive(inUse);
    c.btnSelect->gameObject().SetActive(unlocked && !inUse);
    c.btnSelect->interactable = unlocked && !inUse;
    c.txtLock->gameObject().SetActive(!unlocked);
    // A positive level means the map is unlocked by progress: 5 reads "Unlock At", "Level 5".
    // Otherwise the map comes from a challenge and the text names its boss, or just "Locked" when
    // no boss is found. The text is written for unlocked maps too, but stays hidden there.
    if (row->levelToUnlock > 0) {
        c.txtLock->text = "Unlock At\nLevel " + std::to_string(row->levelToUnlock);
    } else {
        const std::string boss = BossNameFor(c.mapID);
        if (boss.empty()) Log::Warn("No challenge rewards the map {}", ToString(c.mapID));
        c.txtLock->text = boss.empty() ? "Locked" : "Defeat\n" + boss + "\nto unlock";
    }
}

// The id in the event is ignored and every cell is redone, because a change of map affects both
// the row left and the row chosen. On the coin tab nothing is needed, as SetTab refreshes the rows
// when the player switches over.
void PopupShop::RefreshMaps(ItemID) {
    if (tab_ != PopupShopTab::ShopMap) return;
    for (ShopMapCellView& c : mapCells) SetMapCell(c);
}

void PopupShop::OnSelectMap(ItemID mapID) {
    PlaySound("BtnClick");
    // The store refuses a locked map or the one in use; OnChangeMap refreshes the cells.
    shop_.SelectMap(mapID);
}

}  // namespace mf
