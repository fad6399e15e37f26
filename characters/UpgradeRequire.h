// What one step of a hero (unlock, level-up, evolution) asks of the player: amounts of items
// by ItemID in insertion order, built on demand from the hero's definition and owned by the
// caller. Always starts with Gold 0, Evolve 0, PlayingLevel -1, Ads 0.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/ItemID.h"
#include "player/ItemValue.h"

namespace mf {

class UpgradeRequire {
public:
    UpgradeRequire(ItemID heroID, int level);

    ItemID heroID = ItemID::None;
    int level = 0;
    int videoUnlock = 0;
    std::vector<std::pair<ItemID, int>> requires_;

    // The entry of that item, created (at 0, at the end) when missing.
    int& operator[](ItemID item);
    // The entry's value, or 0 without creating it.
    int Get(ItemID item) const;

    // False at the first item (in insertion order) the player owns less of than required.
    bool IsEnough(const std::function<std::int64_t(ItemID)>& owned) const;
    // The same against the player store's items.
    bool IsEnough() const;

    std::vector<ItemValue> ToItemValues() const;
};

}  // namespace mf
