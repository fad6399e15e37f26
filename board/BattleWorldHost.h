#pragma once

// Keeps the battle scene's world of characters: makes it the current world while the scene
// lives and steps it once per frame with the scene's game time, after the match controller has
// handled the pointer.

#include "characters/BattleWorld.h"
#include "engine/Component.h"

namespace mf {

class BattleWorldHost : public Component {
public:
    BattleWorld world;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace mf
