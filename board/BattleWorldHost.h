#pragma once

// Keeps the battle scene's world of characters: makes it the current world while the scene
// lives, steps it once per frame with the scene's game time, after the match controller has
// handled the pointer, and plays its sounds and effects through the game's services.

#include "characters/BattleWorld.h"
#include "characters/FxItemPool.h"
#include "engine/Component.h"

namespace mf {

struct GameContext;

class BattleWorldHost : public Component {
public:
    BattleWorld world;
    // The scene's live effects (the current pool while the scene lives).
    FxItemPool effects;

    // The battle's sounds and effects go to the context's audio and effects.
    void Bind(GameContext& context);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace mf
