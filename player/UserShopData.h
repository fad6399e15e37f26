#pragma once

// The saved record of the shop: advertisements watched today, the maps, the map in use.

#include <cstdint>
#include <vector>

#include "core/ItemID.h"
#include "player/UserMapItem.h"

namespace mf {

class PlayerCatalog;

class UserShopData {
public:
    std::int32_t adsWatchToday = 0;
    std::vector<UserMapItem> listMapItems;
    ItemID usingMap = ItemID::None;
    bool isUserSelect = false;

    // After reading: a locked record for every row of the map table that has none (table
    // order); records of maps that left the table stay.
    void OnDeserialized(const PlayerCatalog& catalog);
    // A new record: one locked map per row, nothing in use.
    static UserShopData Create(const PlayerCatalog& catalog);

    friend bool operator==(const UserShopData&, const UserShopData&) = default;
};

}  // namespace mf
