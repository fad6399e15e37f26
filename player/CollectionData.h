#pragma once

// The saved record of the collection screen: one claimed flag per collection entry.

#include <vector>

#include "player/UserCollection.h"

namespace mf {

class PlayerCatalog;

class CollectionData {
public:
    std::vector<UserCollection> userCollections;

    // After reading: an unclaimed entry for every row of the collection table that has none.
    void OnDeserialized(const PlayerCatalog& catalog);
    // A new record: one unclaimed entry per row, in table order.
    static CollectionData Create(const PlayerCatalog& catalog);

    friend bool operator==(const CollectionData&, const CollectionData&) = default;
};

}  // namespace mf
