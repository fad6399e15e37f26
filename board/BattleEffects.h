#pragma once

// The effects service of the battle scene: an effect started by id at a board point becomes a
// live item of the scene's effect pool, which the battle world host ages every frame and the
// renderer draws.

#include "services/IEffects.h"

namespace mf {

class BattleEffects final : public IEffects {
public:
    void Emit(ItemID fx, float x, float y) override;
};

}  // namespace mf
