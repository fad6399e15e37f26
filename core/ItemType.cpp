/*
 * Sorts item ids into categories by numeric range during static initialisation and answers
 * membership questions by linear search of those lists. The two merge chains start out as the
 * melee and ranged category lists until SetMergeChains replaces both at once. CanMerge and
 * NextMerge find an id's chain through ChainOf, so they follow whichever order is in force.
 * SetMergeChains stores what it is given without checking it; CheckMergeChain is the separate test
 * for a caller to run first.
 */
#include "core/ItemType.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mf {

namespace {

// Keeps the order of AllItemIDs and takes only ids listed there, so a range may span unused
// numbers.
template <class Test>
std::vector<ItemID> Collect(Test test) {
    std::vector<ItemID> out;
    for (const auto& m : AllItemIDs())
        if (test(ToInt(m.id))) out.push_back(m.id);
    return out;
}

bool Contains(const std::vector<ItemID>& list, ItemID id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

struct Chains {
    std::vector<ItemID> meeles;
    std::vector<ItemID> ranges;
    // A flag rather than an emptiness test, so a chain deliberately set to empty stays empty
    // instead of falling back to the category list.
    bool set = false;
};

// The function-local static is built on the first call, so it is ready even when that call comes
// from another file's static initialisation.
Chains& MergeChains() {
    static Chains chains;
    return chains;
}

// Returns the chain id belongs to, or null when id is not one of the player's units.
const std::vector<ItemID>* ChainOf(ItemID id) {
    if (ItemType::IsMeele(id)) return &ItemType::MeelesMergeOrder();
    if (ItemType::IsRange(id)) return &ItemType::RangesMergeOrder();
    return nullptr;
}

}  // namespace

const std::vector<ItemID> ItemType::khungLongs = Collect([](int x) { return x >= 300 && x < 310; });
const std::vector<ItemID> ItemType::characters = Collect([](int x) { return x >= 200 && x < 210; });
const std::vector<ItemID> ItemType::maps = Collect([](int x) { return x == 700; });
const std::vector<ItemID> ItemType::heros = Collect([](int) { return false; });
const std::vector<ItemID> ItemType::ranges = Collect([](int x) { return x >= 1450 && x < 1460; });
const std::vector<ItemID> ItemType::meeles = Collect([](int x) { return x >= 1400 && x < 1410; });
const std::vector<ItemID> ItemType::collectionSkills =
    Collect([](int x) { return x >= 1100 && x < 1104; });
const std::vector<ItemID> ItemType::listHitFx = Collect([](int x) { return x >= 29 && x < 32; });
const std::vector<ItemID> ItemType::listFxFireWorks =
    Collect([](int x) { return x >= 50 && x <= 54; });
const std::vector<ItemID> ItemType::listBosses =
    Collect([](int x) { return x >= 1500 && x < 1504; });
// Both bounds are exclusive: 501 to 511 match, 500 does not.
const std::vector<ItemID> ItemType::lexariMelee = Collect([](int x) { return x > 500 && x < 512; });
// Here 601 to 610 match: the lower bound is excluded, the upper one included.
const std::vector<ItemID> ItemType::lexariRange =
    Collect([](int x) { return x > 600 && x <= 610; });
const std::vector<ItemID> ItemType::monsterMelee =
    Collect([](int x) { return x >= 1700 && x < 1710; });
const std::vector<ItemID> ItemType::monsterRange =
    Collect([](int x) { return x >= 1750 && x < 1760; });

bool ItemType::IsMonsterMelee(ItemID id) {
    return Contains(monsterMelee, id);
}
bool ItemType::IsMontserRange(ItemID id) {
    return Contains(monsterRange, id);
}
bool ItemType::IsLexariMelee(ItemID id) {
    return Contains(lexariMelee, id);
}
bool ItemType::IsLexariRange(ItemID id) {
    return Contains(lexariRange, id);
}
bool ItemType::IsBoss(ItemID id) {
    return Contains(listBosses, id);
}
// The list is empty, so this is false for every id.
bool ItemType::IsHero(ItemID id) {
    return Contains(heros, id);
}
bool ItemType::IsRange(ItemID id) {
    return Contains(ranges, id);
}
bool ItemType::IsMeele(ItemID id) {
    return Contains(meeles, id);
}

bool ItemType::CanMerge(ItemID id) {
    const std::vector<ItemID>* chain = ChainOf(id);
    if (!chain) return false;
    auto it = std::find(chain->begin(), chain->end(), id);
    // The end test must come first: an id can be in the category list yet absent from a chain that
    // was set, and stepping past the end is undefined.
    return it != chain->end() && it + 1 != chain->end();
}

ItemID ItemType::NextMerge(ItemID id) {
    if (!CanMerge(id)) return ItemID::None;
    // CanMerge has already shown that the chain exists, holds id and has an entry after it, so
    // neither dereference needs another check.
    const std::vector<ItemID>& chain = *ChainOf(id);
    auto it = std::find(chain.begin(), chain.end(), id);
    return *(it + 1);
}

void ItemType::SetMergeChains(std::vector<ItemID> meelesMergeOrder,
                              std::vector<ItemID> rangesMergeOrder) {
    Chains& c = MergeChains();
    c.meeles = std::move(meelesMergeOrder);
    c.ranges = std::move(rangesMergeOrder);
    c.set = true;
}

// Returns the list in force at the time of the call. Fetch it anew after SetMergeChains, because
// an earlier reference may still name the default list, and iterators into a replaced chain are no
// longer valid.
const std::vector<ItemID>& ItemType::MeelesMergeOrder() {
    const Chains& c = MergeChains();
    return c.set ? c.meeles : meeles;
}

const std::vector<ItemID>& ItemType::RangesMergeOrder() {
    const Chains& c = MergeChains();
    return c.set ? c.ranges : ranges;
}

// The first pass rejects strangers and the second requires a count of one for each member, which
// together make the chain a permutation of members. The order itself is not judged, and only the
// first problem found is reported.
std::optional<std::string> ItemType::CheckMergeChain(const std::vector<ItemID>& chain,
                                                     const std::vector<ItemID>& members) {
    for (ItemID id : chain)
        if (!Contains(members, id)) return ToString(id) + " does not belong in this chain";
    for (ItemID id : members) {
        auto n = std::count(chain.begin(), chain.end(), id);
        if (n == 0) return ToString(id) + " is missing from the chain";
        if (n > 1) return ToString(id) + " appears " + std::to_string(n) + " times in the chain";
    }
    return std::nullopt;
}

std::int64_t ItemType::MergeValue(int mergeOrder) {
    if (mergeOrder < 0 || mergeOrder > 30) return 0;
    const std::int64_t n = std::int64_t{1} << mergeOrder;
    // Sum of n terms that start at 288 and grow by 128: 288n + 128n(n - 1)/2. For merge order 2, n
    // is 4, giving 1152 + 768 = 1920.
    return 288 * n + 64 * n * (n - 1);
}

std::uint8_t ItemType::ToByte(float f) {
    if (!(f > 0.0f)) return 0;  // negative or not a number
    // Clamping keeps the product within 0 to 255, since converting an out-of-range float to an
    // integer is undefined. The fraction is cut off, so 0.5 becomes 127.
    if (f > 1.0f) f = 1.0f;
    return static_cast<std::uint8_t>(f * 255.0f);
}

std::string ItemType::ToRGBHex(float r, float g, float b, float /*a*/) {
    // Exactly '#', six digits and the terminator; (1, 0.5, 0) gives "#FF7F00".
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b));
    return buf;
}

}  // namespace mf
