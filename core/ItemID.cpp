/*
 * Translates ItemIDs to and from names through one constexpr table built from the member list.
 * Value lookups search that table directly, while name lookups use a hash map built from it on
 * first use. The two JSON readers share the name lookup but report errors in their own ways.
 */
#include "core/ItemID.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"

namespace mf {

namespace {

// Find does a binary search here, so the rows must stay in ascending value order.
constexpr std::array kMembers = {
#define MF_ITEMID_ROW(name, value) ItemIDMember{ItemID::name, #name},
    MF_ITEMID_MEMBERS(MF_ITEMID_ROW)
#undef MF_ITEMID_ROW
};

// Lower bound gives the first row not below id, which may be a different member: 16 lands on
// Merge_fx (18), so the equality test turns it into null.
const ItemIDMember* Find(ItemID id) {
    auto it = std::lower_bound(kMembers.begin(), kMembers.end(), id,
                               [](const ItemIDMember& m, ItemID v) { return m.id < v; });
    return it != kMembers.end() && it->id == id ? &*it : nullptr;
}

const std::unordered_map<std::string_view, ItemID>& ByName() {
    // Built once, on the first call. The keys are views of string literals, so they stay valid for
    // the whole run.
    static const auto map = [] {
        std::unordered_map<std::string_view, ItemID> m;
        for (const auto& member : kMembers) m.emplace(member.name, member.id);
        return m;
    }();
    return map;
}

}  // namespace

std::span<const ItemIDMember> AllItemIDs() {
    return kMembers;
}

bool IsDefined(ItemID id) {
    return Find(id) != nullptr;
}

std::string_view ItemIDName(ItemID id) {
    const ItemIDMember* m = Find(id);
    return m ? m->name : std::string_view{};
}

std::string ToString(ItemID id) {
    const ItemIDMember* m = Find(id);
    // Gold gives "Gold"; the unassigned value 16 gives "16".
    return m ? std::string(m->name) : std::to_string(ToInt(id));
}

std::optional<ItemID> ItemIDFromString(std::string_view name) {
    const auto& map = ByName();
    auto it = map.find(name);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

std::ostream& operator<<(std::ostream& os, ItemID id) {
    return os << ToString(id);
}

void to_json(nlohmann::json& j, ItemID id) {
    const ItemIDMember* m = Find(id);
    if (m)
        j = std::string(m->name);
    else
        j = ToInt(id);
}

void from_json(const nlohmann::json& j, ItemID& id) {
    if (j.is_string()) {
        auto found = ItemIDFromString(j.get_ref<const std::string&>());
        if (!found)
            throw nlohmann::json::other_error::create(
                501, "unknown ItemID name \"" + j.get<std::string>() + "\"", &j);
        id = *found;
        return;
    }
    if (j.is_number_integer()) {
        // The cast comes before the check, which is fine because the enum has a fixed underlying
        // type.
        auto v = static_cast<ItemID>(j.get<std::int32_t>());
        if (!IsDefined(v))
            throw nlohmann::json::other_error::create(501, "no ItemID has the value " + j.dump(),
                                                      &j);
        id = v;
        return;
    }
    throw nlohmann::json::other_error::create(
        501, "an ItemID must be a name, not " + std::string(j.type_name()), &j);
}

ItemID JsonConvert<ItemID, void>::Read(const JsonReader& r) {
    const nlohmann::json& j = r.json();
    // Stricter than from_json: a number is refused even when it names a member.
    if (!j.is_string()) r.Fail("an ItemID is written by its name, found " + r.KindName());
    auto found = ItemIDFromString(j.get_ref<const std::string&>());
    // Fail must not return, since the next line dereferences the result.
    if (!found) r.Fail("unknown ItemID \"" + j.get<std::string>() + "\"");
    return *found;
}

}  // namespace mf
