#pragma once

// The board's merge rule: what dropping a picked-up unit on another cell of the player's half
// does, decided from the two units alone (no pointer, no slots), so the match controller asks it
// before it changes anything and tests can ask it directly.

#include "core/ItemID.h"

namespace mf {

class DropRule {
public:
    enum class Outcome {
        Moved,    // the cell was empty: the unit moves there
        Swapped,  // a different unit stood there: the two change places
        Merged,   // an equal unit that can still merge: both become the next tier
        Refused,  // an equal unit of the top tier: nothing moves
    };
    struct Decision {
        Outcome outcome = Outcome::Refused;
        ItemID made = ItemID::None;  // the merged unit
    };

    // dragged: the unit picked up; aimed: the unit on the cell it is dropped on (None: empty).
    static Decision Decide(ItemID dragged, ItemID aimed);
};

const char* ToString(DropRule::Outcome outcome);

}  // namespace mf
