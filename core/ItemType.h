#pragma once

// Queries over ItemID shared by every part of the game: the fixed category lists, membership
// tests, the merge chains of the player's units and the colour-to-text conversion.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ItemID.h"

namespace mf {

class ItemType {
public:
    // Category lists, each in ascending value order, built once when the class is first used.
    static const std::vector<ItemID> khungLongs;
    static const std::vector<ItemID> characters;
    static const std::vector<ItemID> maps;
    static const std::vector<ItemID> heros;  // always empty
    static const std::vector<ItemID> ranges;
    static const std::vector<ItemID> meeles;
    static const std::vector<ItemID> collectionSkills;
    static const std::vector<ItemID> listHitFx;
    static const std::vector<ItemID> listFxFireWorks;
    static const std::vector<ItemID> listBosses;
    static const std::vector<ItemID> lexariMelee;
    static const std::vector<ItemID> lexariRange;
    static const std::vector<ItemID> monsterMelee;
    static const std::vector<ItemID> monsterRange;

    static constexpr ItemID defaultHero = ItemID::Danh_Gan_1;

    static bool IsMonsterMelee(ItemID id);
    static bool IsMontserRange(ItemID id);
    static bool IsLexariMelee(ItemID id);
    static bool IsLexariRange(ItemID id);
    static bool IsBoss(ItemID id);
    static bool IsHero(ItemID id);
    static bool IsRange(ItemID id);
    static bool IsMeele(ItemID id);

    // True for a melee or ranged unit that is not the last tier of its chain.
    static bool CanMerge(ItemID id);
    // The tier after id in its chain, or None when id cannot merge.
    static ItemID NextMerge(ItemID id);

    // The merge chains come from the board data (the unit definitions sorted by merge order).
    // Until the board data sets them, each chain is its list in value order.
    static void SetMergeChains(std::vector<ItemID> meelesMergeOrder,
                               std::vector<ItemID> rangesMergeOrder);
    static const std::vector<ItemID>& MeelesMergeOrder();
    static const std::vector<ItemID>& RangesMergeOrder();
    // Why `chain` is not a valid merge chain of `members` (each member exactly once), if it is not.
    static std::optional<std::string> CheckMergeChain(const std::vector<ItemID>& chain,
                                                      const std::vector<ItemID>& members);

    // Coin value of one unit of merge order m: the sum of the first 2^m terms of the series
    // 288, 416, 544, ... (288, 704, 1920, 5888 for m = 0..3).
    static std::int64_t MergeValue(int mergeOrder);

    // "#RRGGBB" of the colour's channels; alpha is ignored.
    static std::string ToRGBHex(float r, float g, float b, float a = 1.0f);
    template <class Colour>
    requires requires(const Colour& c) {
        c.r;
        c.g;
        c.b;
    }
    static std::string ToRGBHex(const Colour& c) {
        return ToRGBHex(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b));
    }

private:
    static std::uint8_t ToByte(float f);
};

}  // namespace mf
