#pragma once

// Keeps the battle scene's world of characters: makes it the current world while the scene
// lives, steps it once per frame with the scene's game time, after the match controller has
// handled the pointer, shows every hit's damage number from its own pool, and plays its sounds,
// effects and hit feedback through the game's services.

#include "characters/BattleWorld.h"
#include "characters/DmgItem.h"
#include "characters/FxItemPool.h"
#include "engine/Component.h"
#include "services/HapticThrottle.h"

namespace mf {

struct GameContext;

class BattleWorldHost : public Component {
public:
    BattleWorld world;
    // The scene's live effects (the current pool while the scene lives).
    FxItemPool effects;
    // The scene's damage numbers: every hit in the world shows one here from the first step on
    // (the world's hook is bound when the host is made), and they move on with the world's step.
    DmgItemPool numbers;

    BattleWorldHost();

    // The battle's sounds, effects and hit feedback go to the context's audio, effects and
    // vibration.
    void Bind(GameContext& context);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    HapticThrottle hitThrottle_;
};

}  // namespace mf
