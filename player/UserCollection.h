#pragma once

// Whether the coin reward of one collection entry (a unit) has been claimed.

#include "core/ItemID.h"

namespace mf {

class UserCollection {
public:
    ItemID id = ItemID::None;
    bool isClaimed = false;

    UserCollection() = default;
    explicit UserCollection(ItemID id_) : id(id_) {}

    friend bool operator==(const UserCollection&, const UserCollection&) = default;
};

}  // namespace mf
