#pragma once

// The developer's option list of the cheat panel: coins, the match's result, a unit of choice,
// skipped rewarded videos, the HUD, every hero, and jumps to a level, a bonus level or a
// challenge, clearing either side of the board, the camera's size. Built into developer builds only
// (CMake option MF_CHEATS); a release build has none of it. Every value set here is checked: levels
// never go below 0.

#include <functional>
#include <string_view>

#include "core/ItemID.h"

namespace mf {

class DebugOptions {
public:
    ItemID lexariID = ItemID::Danh_Gan_1;
    int level = 0;
    int levelBonus = 0;
    int levelChallenge = 0;

    // Loads a scene through the loader (the scene flow's own; tests record it).
    std::function<void(std::string_view scene)> loadScene;
    // Opens the bonus-level screen; false when this build has none.
    std::function<bool()> openBonusLevel;

    void SetLevel(int value);
    void SetLevelBonus(int value);
    void SetLevelChallenge(int value);

    // +999999999 coins, held at the counter's maximum.
    void Gold();
    void WinGame();
    void LoseGame();
    // The chosen unit on a free cell of its side, added to the saved formation.
    bool SpawnLexari();
    void SkipAdsReward();
    void HideUI(bool hide);
    void UnlockFull();
    // Every enemy off the board (each announced as merged), then the match is won.
    void ClearEnemies();
    // Every player unit off the board (each announced as merged), the can-merge markers back to
    // their pools and the saved formation emptied.
    void ClearOwnUnits();
    // The battle camera's orthographic size moved by delta and rounded to one decimal (never
    // below 0.1); the new size, or 0 without a battle camera.
    float StepCameraSize(float delta);
    // The battle scene again, straight (no loading overlay).
    void SelectTheme();
    // Plays `level`: the store's level counter, then the battle scene again.
    void Level();
    // The bonus level of `levelBonus` next.
    void LevelBonus();
    // The challenge `levelChallenge` next.
    void LevelChallenge();

    static constexpr int kGold = 999999999;

private:
    void Load();
};

}  // namespace mf
