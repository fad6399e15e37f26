#pragma once

// Pooled live content with an ItemID: the base of nearly everything the game emits (character
// tasks, projectiles, effects, damage numbers, health bars, slots, card-skill objects).

#include "core/ILiveContentPoolable.h"
#include "core/ItemID.h"

namespace mf {

class PrefabReader;

class Item : public ILiveContentPoolable {
public:
    ItemID id = ItemID::None;

    // Reads "id" and the poolable fields; readers of derived components call it first.
    static void ReadFields(Item& item, PrefabReader& r);
};

}  // namespace mf
