/*
 * Lets the player browse the boss challenges, start the current one and claim the rewards of those
 * beaten. OnShow rebuilds the cells from the challenge table; OnSelect copies one cell into the
 * popup's fields, which the painters, OnPlay and OnReward then rely on. Progress is a single
 * number, Current(): levels below it are beaten, the equal one can be fought and higher ones are
 * locked. A claim gives either a map or coins with a unit, and GiveUnit finds the unit a place on
 * the board or on the waiting list.
 */
#include "ui/PopupChallengeMode.h"

#include <algorithm>

#include "board/GameManager.h"
#include "board/GridCreator.h"
#include "board/LevelStage.h"
#include "board/Slot.h"
#include "board/UnitPurchase.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "core/ItemType.h"
#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SaveGroup.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCatalog.h"
#include "player/ShopManager.h"
#include "player/User.h"
#include "player/UserHero.h"
#include "services/GameContext.h"
#include "ui/AudioAssistant.h"
#include "ui/BattleArt.h"
#include "ui/CoinFlight.h"
#include "ui/Loader.h"
#include "ui/PopupManager.h"
#include "ui/PopupNewCharacter.h"
#include "ui/PopupNewMap.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
// Falls back to the id's own text when the unit has no data or an empty name.
std::string NameOf(ItemID id) {
    const CharacterData* d = CharacterDataManager::Instance().Get(id);
    return d && !d->characterName.empty() ? d->characterName : ToString(id);
}
// Accepts null, so callers need not check each widget.
void Show(UiElement* e, bool on) {
    if (e) e->gameObject().SetActive(on);
}
}  // namespace

// Picks the unit with the highest base attack. The first one is taken whatever its attack, and a
// tie keeps the earlier: attacks of 10, 30 and 30 give the second unit. A unit without data counts
// as 0, and an empty list gives None.
ItemID PopupChallengeMode::Strongest(const std::vector<ItemID>& units) {
    const CharacterDataManager& defs = CharacterDataManager::Instance();
    ItemID best = ItemID::None;
    int bestAtk = 0;
    for (ItemID id : units) {
        const CharacterData* c = defs.Get(id);
        const int atk = c ? c->baseAtk : 0;
        if (best == ItemID::None || atk > bestAtk) {
            best = id;
            bestAtk = atk;
        }
    }
    return best;
}

// Gives 0 until the player's data is there, and so does Current(), which leaves the fight closed.
int PopupChallengeMode::Playing() const {
    return user_.userData ? user_.Item(ItemID::PlayingLevel) : 0;
}
int PopupChallengeMode::Current() const {
    return user_.userData ? user_.Item(ItemID::playingLevelChallenge) : 0;
}

void PopupChallengeMode::Build() {
    AddBackdrop(0.8f);
    UiImage* panel = AddPanel(540, 880, "BOSS CHALLENGE");
    AddCloseButton();
    GameObject& p = panel->gameObject();
    bossPicture =
        UiFactory::Image(p, "bossPicture", {0.5f, 0}, {0, 140}, {210, 210}, Color(0, 0, 0, 0));
    // The painters read the popup's fields each time they draw, so OnSelect changes a picture by
    // changing the field alone.
    bossPicture->painter = [this](DrawList& l, const UiRect& r) {
        // Needed because selected is -1 while there are no cells.
        if (selected < 0 || selected >= int(cells.size())) return;
        const ChallengeModeCell& c = cells[size_t(selected)];
        UiArt::ItemIcon(l, c.bossID, r);
        if (c.isLock) l.RoundRect(r.x, r.y, r.w, r.h, 24, Color(0, 0, 0, 0.55f));
    };
    btnPrev =
        UiFactory::Button(p, "btnPrev", "<", {0, 0}, {60, 200}, {70, 90}, UiPalette::Blue, 40);
    btnNext =
        UiFactory::Button(p, "btnNext", ">", {1, 0}, {-60, 200}, {70, 90}, UiPalette::Blue, 40);
    // The arrows click like every other button of the game.
    btnPrev->SetListener([this] {
        PlaySound("BtnClick");
        OnSelect(selected - 1);
    });
    btnNext->SetListener([this] {
        PlaySound("BtnClick");
        OnSelect(selected + 1);
    });
    txtBossName =
        UiFactory::Text(p, "txtBossName", "", {0.5f, 0}, {0, 362}, {440, 40}, 32, UiPalette::Gold);
    txtBossName->outline = true;
    lockMarker = UiFactory::Text(p, "lockMarker", "LOCKED", {0.5f, 0}, {0, 225}, {200, 40}, 30,
                                 UiPalette::Red);
    txtReward = UiFactory::Text(p, "txtReward", "Reward", {0.5f, 0}, {0, 410}, {440, 30}, 22);
    // The reward: coins and a unit, or a map.
    goldBlock = UiFactory::Group(p, "goldBlock", {0.5f, 0}, {-90, 456}, {160, 60});
    UiImage* coin = UiFactory::Image(goldBlock->gameObject(), "coin", {0, 0.5f}, {20, 0}, {40, 40},
                                     Color(0, 0, 0, 0));
    coin->painter = [](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, ItemID::Gold, r); };
    txtGoldReward = UiFactory::Text(goldBlock->gameObject(), "txtGoldReward", "", {0.5f, 0.5f},
                                    {24, 0}, {110, 40}, 28, UiPalette::Gold);
    heroBlock = UiFactory::Group(p, "heroBlock", {0.5f, 0}, {90, 446}, {80, 80});
    UiImage* hero = UiFactory::Image(heroBlock->gameObject(), "heroRewardIcon", {0.5f, 0.5f},
                                     {0, 0}, {70, 70}, Color(0, 0, 0, 0));
    hero->painter = [this](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, heroReward, r); };
    // A map reward: its picture beside the caption.
    mapBlock = UiFactory::Group(p, "mapBlock", {0.5f, 0}, {0, 450}, {400, 72});
    UiImage* mapIcon = UiFactory::Image(mapBlock->gameObject(), "mapRewardIcon", {0, 0.5f}, {0, 0},
                                        {110, 66}, Color(0, 0, 0, 0));
    // Draws the map as two halves in its far and near colours, with a river band 8 high across the
    // middle.
    mapIcon->painter = [this](DrawList& l, const UiRect& r) {
        const BattleArt::MapLook& look = BattleArt::Instance().LookOf(mapID);
        l.RoundRect(r.x, r.y, r.w, r.h / 2, 8, look.far);
        l.RoundRect(r.x, r.y + r.h / 2, r.w, r.h / 2, 8, look.near);
        l.Rect(r.x, r.y + r.h / 2 - 4, r.w, 8, look.river);
    };
    txtMap = UiFactory::Text(mapBlock->gameObject(), "txtMap", "", {0.5f, 0.5f}, {62, 0}, {270, 40},
                             26, UiPalette::Green);
    txtMap->fitWidth = true;
    chest = UiFactory::Image(p, "chest", {0.5f, 0}, {0, 560}, {120, 90}, Color(0, 0, 0, 0));
    // The chest's look follows chestAnim: "open" lifts the lid by a fifth of the height, "click"
    // adds the "TAP!" caption, and other values draw it closed.
    chest->painter = [this](DrawList& l, const UiRect& r) {
        const bool open = chestAnim == "open";
        l.RoundRect(r.x, r.y + r.h * 0.35f, r.w, r.h * 0.65f, 10, HexColor(0x9C6644));
        l.RoundRect(r.x, open ? r.y - r.h * 0.2f : r.y, r.w, r.h * 0.38f, 10, HexColor(0x7F5539));
        l.Rect(r.x + r.w * 0.44f, r.y + r.h * 0.3f, r.w * 0.12f, r.h * 0.2f, UiPalette::Gold);
        if (chestAnim == "click")
            l.Text({r.x + r.w / 2, r.y - 12}, 20, "TAP!", UiPalette::Gold, TextAlign::Center);
    };
    btnReward = UiFactory::Button(p, "btnReward", "OPEN", {0.5f, 0}, {0, 664}, {160, 50},
                                  UiPalette::Header, 24);
    btnReward->SetListener([this] { OnReward(); });
    btnFight = UiFactory::Button(p, "btnFight", "FIGHT", {0.5f, 1}, {0, -40}, {240, 70},
                                 UiPalette::Red, 32);
    btnFight->SetListener([this] { OnPlay(); });
    // Shares the bottom of the panel with the fight button; OnShow never shows both.
    unlockText = UiFactory::Text(p, "unlockText", "Reach level 7 to unlock", {0.5f, 1}, {0, -56},
                                 {440, 40}, 26, UiPalette::Red);
    blackScreen =
        UiFactory::Image(p, "blackScreen", {0.5f, 0.5f}, {0, 0}, {540, 880}, Color(0, 0, 0, 0.01f));
}

void PopupChallengeMode::OnShow() {
    // A flight of coins from an earlier showing may have left it on, if the popup closed before
    // the coins landed.
    Show(blackScreen, false);
    // The stored level is one below the number told to the player: 6 here is the "level 7" of the
    // unlock text.
    const bool open = Playing() >= 6;
    Show(btnFight, open);
    Show(unlockText, !open);
    cells.clear();
    // Pointers are sorted rather than rows, so the shared table keeps its order.
    std::vector<const LevelChallengeData*> sorted;
    for (const LevelChallengeData& d : GridCreator::Instance().levelChallengeDatas)
        sorted.push_back(&d);
    // Stable, so rows of equal level stay in table order. The order matters: the arrows step
    // through it and the search below takes the first match.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->level < b->level; });
    for (const LevelChallengeData* d : sorted) {
        ChallengeModeCell c;
        c.level = d->level;
        c.goldReward = d->goldReward;
        c.heroReward = d->heroReward;
        c.bossID = Strongest(d->levelChallengeDoiHinh.quanIDs);
        c.mapID = d->mapReward;
        c.isLock = Current() < c.level;
        cells.push_back(c);
    }
    int first = cells.empty() ? -1 : 0;
    // Opens on the lowest reached challenge whose reward is unclaimed. With levels 1 to 4 and
    // Current() at 3, that is level 3 once 1 and 2 are claimed, but level 1 while its reward still
    // waits. If none matches, the first cell is shown.
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].level <= Current() &&
            !GridCreator::GetUserClaimChallengeReward(cells[i].level)) {
            first = int(i);
            break;
        }
    // Fills the content before the base class starts the opening animation.
    OnSelect(first);
    Popup::OnShow();
}

// Makes one cell the shown one and refreshes every widget that depends on it. It is also the place
// where level, heroReward and mapID are set, so a claim or a painter always works on the cell on
// screen.
void PopupChallengeMode::OnSelect(int index) {
    if (cells.empty()) {
        selected = -1;
        Show(btnReward, false);
        Show(btnFight, false);
        return;
    }
    // Clamped, so an arrow pressed at either end stays on the last valid cell.
    selected = std::clamp(index, 0, int(cells.size()) - 1);
    btnPrev->interactable = selected > 0;
    btnNext->interactable = selected + 1 < int(cells.size());
    const ChallengeModeCell& c = cells[size_t(selected)];
    level = c.level;
    goldReward = GoldFor(level);
    heroReward = c.heroReward;
    mapID = c.mapID;
    txtBossName->text = NameOf(c.bossID);
    txtGoldReward->text = NumberUtils::ToKMB(goldReward);
    const bool locked = Current() < level;
    Show(lockMarker, locked);
    txtReward->text = locked ? "Clear previous boss to unlock" : "Reward";
    // A map reward the shop has no record of is shown as the coins and the unit.
    const UserMapItem* map = mapID != ItemID::None && shop_.ready() ? shop_.GetMap(mapID) : nullptr;
    // From here a null row means the reward is coins and a unit, and any other value means a map;
    // the two layouts exclude each other.
    const MapInfo* row = map ? shop_.MapRow(mapID) : nullptr;
    if (mapID != ItemID::None && !row)
        Log::Warn("Challenge {} rewards the map {}, which the shop has no record of", level,
                  ToString(mapID));
    Show(goldBlock, !row);
    Show(heroBlock, !row);
    Show(mapBlock, row != nullptr);
    if (row) txtMap->text = "Unlock Map " + row->name;
    const bool claimed = GridCreator::GetUserClaimChallengeReward(level);
    Show(btnReward, true);
    btnReward->interactable = !claimed;
    // With Current() at 3, an unclaimed level 2 invites a tap, a claimed one stands open, and
    // level 3 is idle.
    if (level < Current() && !claimed)
        chestAnim = "click";
    else
        chestAnim = claimed ? "open" : "idle";
    // Only the current boss can be fought: beaten and locked ones show no fight button.
    Show(btnFight, Playing() >= 6 && level == Current());
}

void PopupChallengeMode::OnPlay() {
    PlaySound("BtnClick");
    // Set before the load, so the battle scene can already find it when it starts.
    GameManager::isPlayingChallenge = true;
    if (Loader* l = Loader::Instance())
        l->LoadScene("GameScene");
    else
        SceneManager::LoadScene("GameScene");
}

void PopupChallengeMode::OnReward() {
    // The button stays pressable on a boss not yet beaten; this check is what turns that press
    // down.
    if (selected < 0 || level >= Current()) return;
    // Keeps a reward from being granted twice.
    if (GridCreator::GetUserClaimChallengeReward(level)) return;
    PlaySound("BtnClick");
    chestAnim = "open";
    // The claim's mark and the reward (a map, or the coins and a unit) land together.
    SaveGroup group;
    GridCreator::SetUserClaimChallengeReward(level);
    btnReward->interactable = false;
    // Asks the shop for both the row and the map record, the same two things that made OnSelect
    // show a map.
    const MapInfo* row = mapID != ItemID::None ? shop_.MapRow(mapID) : nullptr;
    if (row && shop_.GetMap(mapID)) {
        shop_.UnlockReward(mapID);
        group.Commit();
        // Plain copies, so the setup function depends on neither the popup nor the shop's row.
        const ItemID map = mapID;
        // The increases are stored as fractions and passed on as percentages: 0.05 becomes 5.
        const float hp = row->hpInc * 100, dmg = row->dmgInc * 100;
        if (auto* m = PopupManager::Instance();
            m && PopupManager::HasTemplate(PopupID::PopupNewMap))
            m->Open<PopupNewMap>(PopupID::PopupNewMap,
                                 [map, hp, dmg](PopupNewMap* p) { p->SetData(map, hp, dmg); });
        return;
    }
    // The whole reward is granted at the claim: the coins and the unit are saved before the
    // coins fly.
    if (user_.userData) {
        user_.AddItem(ItemID::Gold, goldReward, AdLocation::None);
        GiveUnit(heroReward);
        user_.Save();  // the coins, the unit and its hero in one write
    }
    group.Commit();
    Show(blackScreen, true);
    // The player may leave before the coins land; the reference then makes the callback do
    // nothing.
    Ref<PopupChallengeMode> self(this);
    CoinFlight::Fly(*Services().audio, goldReward, txtGoldReward->CanvasCenter(), [self] {
        if (PopupChallengeMode* p = self.Get()) Show(p->blackScreen, false);
    });
}

// Puts the unit on a free cell of its kind, or on the waiting list if there is none. It does not
// save: the caller does, so that the coins go into the same write.
void PopupChallengeMode::GiveUnit(ItemID unit) {
    if (unit == ItemID::None || !user_.userData) return;
    // The hero is the player's from the grant, wherever the unit goes.
    UserHero* hero = user_.GetHero(unit);
    // Read before the unlock, which would otherwise hide that the hero is new.
    const bool isNew = hero && !hero->Unlocked();
    if (isNew) user_.UnlockHero(unit);
    GameManager* gm = GameManager::main();
    Slot* slot = nullptr;
    // Without a board, or on a bonus level, no slot is looked for and the unit goes to the waiting
    // list.
    if (gm && gm->map && !gm->isLevelBonus)
        slot = ItemType::IsRange(unit) ? UnitPurchase::GetAvailableRangeSlot()
                                       : UnitPurchase::GetAvailableMeleeSlot();
    if (!slot) {
        user_.AddWaitingUnit(unit);
        return;
    }
    PlaySound("Spawn");
    gm->map->SpawnContent(unit, slot->position(), 1.0f);
    // The saved formation gets the same unit at the same position as the board, so that the two
    // agree.
    user_.AddContentDoiHinh(unit, slot->position());
    if (isNew) PopupNewCharacter::Open("New character", unit, true);
}

}  // namespace mf
