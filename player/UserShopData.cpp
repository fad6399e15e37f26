/*
 * Fills the shop record's map list from the map table, for a new record or for one read without
 * some maps.
 */
#include "player/UserShopData.h"

#include <algorithm>

#include "player/PlayerCatalog.h"

namespace mf {

void UserShopData::OnDeserialized(const PlayerCatalog& catalog) {
    for (const MapInfo& row : catalog.listMapItems) {
        const bool has = std::any_of(listMapItems.begin(), listMapItems.end(),
                                     [&](const UserMapItem& m) { return m.mapID == row.map; });
        // Goes at the end, so maps already saved keep their places and flags.
        if (!has) listMapItems.emplace_back(row.map);
    }
}

UserShopData UserShopData::Create(const PlayerCatalog& catalog) {
    UserShopData d;
    for (const MapInfo& row : catalog.listMapItems) d.listMapItems.emplace_back(row.map);
    return d;
}

}  // namespace mf
