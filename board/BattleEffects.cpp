/*
 * Turns an effect id into a pooled item placed at z 0; None emits nothing.
 */
#include "board/BattleEffects.h"

#include "characters/FxItemPool.h"

namespace mf {

void BattleEffects::Emit(ItemID fx, float x, float y) {
    if (fx == ItemID::None) return;
    FxItem* item = FxItemPool::Current().Emit(fx);
    item->position = {x, y, 0};
}

}  // namespace mf
