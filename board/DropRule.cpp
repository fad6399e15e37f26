/*
 * Judges a drop in order: an empty cell first, then a different unit, and only for equal units
 * whether a next tier exists. It changes nothing itself; the caller carries out the decision.
 */
#include "board/DropRule.h"

#include "core/ItemType.h"

namespace mf {

DropRule::Decision DropRule::Decide(ItemID dragged, ItemID aimed) {
    if (aimed == ItemID::None) return {Outcome::Moved};
    if (aimed != dragged) return {Outcome::Swapped};
    // A unit that may merge but has None as its next tier is refused like a top one.
    const ItemID next = ItemType::CanMerge(aimed) ? ItemType::NextMerge(aimed) : ItemID::None;
    if (next == ItemID::None) return {Outcome::Refused};
    return {Outcome::Merged, next};
}

const char* ToString(DropRule::Outcome outcome) {
    switch (outcome) {
        case DropRule::Outcome::Moved:
            return "moved";
        case DropRule::Outcome::Swapped:
            return "swapped";
        case DropRule::Outcome::Merged:
            return "merged";
        case DropRule::Outcome::Refused:
            return "refused";
    }
    return "";
}

}  // namespace mf
