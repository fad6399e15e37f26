#pragma once

// A formation: parallel lists of unit identifiers and their board cells (entry i of each is one
// unit). The player's saved army and every authored level formation are one.

#include <vector>

#include "core/ItemID.h"
#include "player/int2.h"

namespace mf {

class DoiHinh {
public:
    std::vector<ItemID> quanIDs;
    std::vector<int2> quanSlots;

    friend bool operator==(const DoiHinh&, const DoiHinh&) = default;
};

}  // namespace mf
