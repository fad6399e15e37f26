#pragma once

// Keeps the battle scene's world of characters: makes it the current world while the scene
// lives, steps it once per frame with the scene's game time, after the match controller has
// handled the pointer, keeps the battle's effects, health bars and damage numbers in its own
// pools, and plays its sounds and hit feedback through the game's services.

#include "characters/BattleWorld.h"
#include "characters/CharacterHpBar.h"
#include "characters/DmgItem.h"
#include "characters/FxItemPool.h"
#include "engine/Component.h"
#include "services/HapticThrottle.h"

namespace mf {

struct GameContext;

class BattleWorldHost : public Component {
public:
    // The pools come before the world: its characters hand their items back as it goes.
    // The scene's effects: every effect the world or the match starts lands here.
    FxItemPool effects;
    // The bars over the world's characters, one a unit while it stands.
    CharacterHpBarPool hpBars;
    // The scene's damage numbers: every hit in the world shows one here.
    DmgItemPool numbers;
    // All three are bound to the world when the host is made and move on with its step.
    BattleWorld world;

    BattleWorldHost();

    // The battle's sounds and hit feedback go to the context's audio and vibration.
    void Bind(GameContext& context);

    // The scene's wipe at the end of a match: every character, projectile, effect and damage
    // number leaves the board, so the reward screens open over an empty battlefield.
    void Wipe();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    HapticThrottle hitThrottle_;
};

}  // namespace mf
