/*
 * Fills the collection record from the catalog's table, matching by unit id; entries already
 * present keep their claimed flag and place.
 */
#include "player/CollectionData.h"

#include <algorithm>

#include "player/PlayerCatalog.h"

namespace mf {

void CollectionData::OnDeserialized(const PlayerCatalog& catalog) {
    for (const CollectionInfo& row : catalog.listWordsCollections) {
        // Entries appended by this loop are searched too, so two rows of one unit yield one entry.
        const bool has = std::any_of(userCollections.begin(), userCollections.end(),
                                     [&](const UserCollection& c) { return c.id == row.unit; });
        if (!has) userCollections.emplace_back(row.unit);
    }
}

CollectionData CollectionData::Create(const PlayerCatalog& catalog) {
    CollectionData d;
    for (const CollectionInfo& row : catalog.listWordsCollections)
        d.userCollections.emplace_back(row.unit);
    return d;
}

}  // namespace mf
