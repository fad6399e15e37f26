#pragma once

// The saved state of one battle map of the shop: unlocked, and whether the level unlock has
// already happened once.

#include "core/ItemID.h"

namespace mf {

class UserMapItem {
public:
    ItemID mapID = ItemID::None;
    bool isUnlock = false;
    bool oneTimeUnlock = false;

    UserMapItem() = default;
    explicit UserMapItem(ItemID id) : mapID(id) {}

    friend bool operator==(const UserMapItem&, const UserMapItem&) = default;
};

}  // namespace mf
