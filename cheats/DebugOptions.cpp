/*
 * Carries out the cheat panel's commands on the running match, the player's store and the battle
 * scene. Changes made here to the store are skipped while userData is missing and are saved
 * straight away. The result and clearing commands work on GameManager::main() and do nothing
 * without it. Jumps set their value or flag before they load, and loading goes through the
 * loadScene callback, which has to be set first or they throw.
 */
#include "cheats/DebugOptions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "board/BoardUnits.h"
#include "board/GameManager.h"
#include "board/Slot.h"
#include "board/UnitPurchase.h"
#include "characters/BattleWorld.h"
#include "characters/CharacterDataManager.h"
#include "characters/MainCharacter.h"
#include "core/GameEvent.h"
#include "core/ItemType.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "player/User.h"
#include "ui/PopupSpin.h"

namespace mf {

void DebugOptions::SetLevel(int value) {
    level = std::max(value, 0);
}
void DebugOptions::SetLevelBonus(int value) {
    levelBonus = std::max(value, 0);
}
void DebugOptions::SetLevelChallenge(int value) {
    levelChallenge = std::max(value, 0);
}

void DebugOptions::Load() {
    if (!loadScene) throw std::logic_error("the cheat panel has no scene loader");
    loadScene("GameScene");
}

void DebugOptions::Gold() {
    User& u = User::Instance();
    if (!u.userData) return;
    u.AddItem(ItemID::Gold, kGold, AdLocation::None);
    u.Save();
}

namespace {
void End(GameState result) {
    GameManager* gm = GameManager::main();
    // A match already won or lost keeps its result, so a second call changes nothing.
    if (!gm || gm->state() == GameState::Win || gm->state() == GameState::Lose) return;
    gm->state(result);
}

// Takes every live character of a side off its cell and back to its pool, each announced as
// merged (the HUD and the markers follow that event).
void ClearSide(GameManager& gm, CharacterSide side) {
    // The units are gathered first and killed in a second loop, so the walk over Characters() has
    // ended before KillUnit runs.
    std::vector<MainCharacter*> doomed;
    if (BattleWorld* w = BattleWorld::Current())
        for (MainCharacter* c : w->Characters())
            if (c->alive && c->characterSide == side) doomed.push_back(c);
    for (MainCharacter* c : doomed) {
        // The event goes out while the unit still has its slot, so a listener can read the cell.
        // The cell is then emptied only if it still holds this unit.
        GameEvent::OnMerge.Invoke(c);
        if (c->slot && c->slot->content() == c) c->slot->content(nullptr);
        c->slot = nullptr;
        gm.units().KillUnit(c);
    }
}
}  // namespace

void DebugOptions::ClearEnemies() {
    GameManager* gm = GameManager::main();
    if (!gm) return;
    ClearSide(*gm, CharacterSide::Enemy);
    // When the match is already decided the enemies still leave the board, but End keeps the
    // earlier result.
    End(GameState::Win);
}

void DebugOptions::ClearOwnUnits() {
    GameManager* gm = GameManager::main();
    if (!gm) return;
    ClearSide(*gm, CharacterSide::Player);
    gm->ClearCanMergeFx();
    User& u = User::Instance();
    // Without user data the board is cleared all the same; just the saved formation is left as it
    // is.
    if (!u.userData) return;
    u.doiHinh() = {};
    u.MarkChanged();
    u.Save();
}

float DebugOptions::StepCameraSize(float delta) {
    GameManager* gm = GameManager::main();
    Camera* cam = gm ? gm->mainCamera : nullptr;
    if (!cam) return 0;
    // Rounding keeps repeated steps of 0.1 from piling up float error. From 0.1, a step of -0.1
    // rounds to 0 and is raised back to 0.1.
    const float size = std::round((cam->orthographicSize + delta) * 10.0f) / 10.0f;
    cam->orthographicSize = std::max(size, 0.1f);
    return cam->orthographicSize;
}

void DebugOptions::SelectTheme() {
    Load();
}

void DebugOptions::WinGame() {
    End(GameState::Win);
}
void DebugOptions::LoseGame() {
    End(GameState::Lose);
}

bool DebugOptions::SpawnLexari() {
    if (!User::Instance().userData) return false;
    const bool placed = ItemType::IsMeele(lexariID) ? UnitPurchase::ClaimMeele(lexariID)
                                                    : UnitPurchase::ClaimRange(lexariID);
    if (!placed) Log::Info("cheat: no free cell for {}", ToString(lexariID));
    return placed;
}

void DebugOptions::SkipAdsReward() {
    User& u = User::Instance();
    if (!u.userData) return;
    u.AddItem(ItemID::cheatAds, 1);
    u.Save();
}

void DebugOptions::HideUI(bool hide) {
    GameManager::hideUI = hide;
}

void DebugOptions::UnlockFull() {
    User& u = User::Instance();
    if (!u.userData) return;
    const CharacterDataManager& data = CharacterDataManager::Instance();
    for (const auto* chain : {&data.rangesMergerOrder, &data.meelesMergerOrder})
        for (const CharacterData& c : *chain) u.UnlockHero(c.id);
    u.Save();
}

void DebugOptions::Level() {
    User& u = User::Instance();
    // Checked before the store is written, so a missing loader throws without changing the saved
    // level.
    if (!loadScene) throw std::logic_error("the cheat panel has no scene loader");
    if (!u.userData) return;
    u.SetItem(ItemID::PlayingLevel, std::max(level, 0));
    u.Save();
    Load();
}

void DebugOptions::LevelBonus() {
    if (!loadScene) throw std::logic_error("the cheat panel has no scene loader");
    // The match reads this when it builds the bonus stage.
    PopupSpin::cheatLevelBonus = std::max(levelBonus, 0);
    // When the screen opens, it takes over: the bonus flag is not set here and no scene is loaded.
    if (openBonusLevel && openBonusLevel()) return;
    // No bonus-level screen in this build: straight into the bonus level.
    GameManager::isPlayLevelBonus = true;
    Load();
}

void DebugOptions::LevelChallenge() {
    if (!loadScene) throw std::logic_error("the cheat panel has no scene loader");
    // The field is public and can be set without SetLevelChallenge, so it is clamped again here.
    GameManager::cheatLevelChallenge = std::max(levelChallenge, 0);
    GameManager::isPlayingChallenge = true;
    Load();
}

}  // namespace mf
