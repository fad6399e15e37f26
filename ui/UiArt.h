// Our interface artwork drawn from vector shapes: item icons (coins, gems, the advertisement
// mark), unit emblems told apart by chain colour, weapon and tier number, the wheel, confetti.
#pragma once

#include "core/ItemID.h"
#include "engine/render/DrawList.h"

namespace mf {

class UiArt {
public:
    static void ItemIcon(DrawList& list, ItemID id, const UiRect& r);
    static void Coin(DrawList& list, Vec2f c, float radius);
    static void AdsMark(DrawList& list, Vec2f c, float radius);
    // A wrapped present (the gift that flies in after a match) filling the rectangle.
    static void Gift(DrawList& list, const UiRect& r);
    // A small propeller plane (the airplane offer) filling the rectangle.
    static void Plane(DrawList& list, const UiRect& r);
    // A unit's emblem: melee units red-orange with a sword, ranged blue-green with a bow, enemies
    // purple, bosses dark with a crown; the tier as a number and its size.
    static void UnitEmblem(DrawList& list, ItemID id, Vec2f c, float radius);
    static Color TierColor(ItemID id);
    static int Tier(ItemID id);     // 1.. for the player's units, 0 for others
    static int AnyTier(ItemID id);  // the same, and the monsters' tiers too
};

}  // namespace mf
