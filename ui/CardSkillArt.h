#pragma once

// What the card skills look like on the battlefield: the cab driving along an enemy row, the
// gunner walking below a column and the spiked ball, drawn in world units where their objects
// stand (their shots stay the battle's plain bolts).

#include "core/ItemID.h"
#include "engine/render/DrawList.h"

namespace mf {

class CardSkillArt {
public:
    // Draws the skill object `id` standing at `at` (world units, y up); false for anything that
    // is not a card skill's body.
    static bool Draw(DrawList& list, ItemID id, Vec2f at);
};

}  // namespace mf
