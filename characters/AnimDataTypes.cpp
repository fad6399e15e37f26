/*
 * Converts the animation, bone and direction enums to text names and, for every enum but
 * Direction, back again. AnimID and BoneID share one table per enum for both ways, so a row serves
 * reading and writing alike, while the two direction enums are spelled out by hand. Names match
 * exactly, including case, and an unknown one gives nullopt.
 */
#include "characters/AnimDataTypes.h"

#include <array>
#include <utility>

namespace mf {

namespace {

// An AnimID added to the enum needs a row here and a larger array size; without the row it
// converts to an empty view and its name is not recognised.
constexpr std::array<std::pair<AnimID, std::string_view>, 14> kAnimNames{{
    {AnimID::Idle, "Idle"},
    {AnimID::Attack, "Attack"},
    {AnimID::Die, "Die"},
    {AnimID::Run, "Run"},
    {AnimID::Hit, "Hit"},
    {AnimID::Skill, "Skill"},
    {AnimID::Ultimate, "Ultimate"},
    {AnimID::XuatHien, "XuatHien"},
    {AnimID::BienMat, "BienMat"},
    {AnimID::Walk, "Walk"},
    {AnimID::Victory, "Victory"},
    {AnimID::SongLai, "SongLai"},
    {AnimID::UI, "UI"},
    {AnimID::None, "None"},
}};

constexpr std::array<std::pair<BoneID, std::string_view>, 5> kBoneNames{{
    {BoneID::TayTrai, "TayTrai"},
    {BoneID::TayPhai, "TayPhai"},
    {BoneID::ChanTrai, "ChanTrai"},
    {BoneID::ChanPhai, "ChanPhai"},
    {BoneID::Bung, "Bung"},
}};

// Linear scan in which the first matching row wins. A value without a row gives an empty view
// instead of failing.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E v) {
    for (const auto& [e, n] : table)
        if (e == v) return n;
    return {};
}

template <class E, std::size_t N>
std::optional<E> FromName(const std::array<std::pair<E, std::string_view>, N>& table,
                          std::string_view name) {
    for (const auto& [e, n] : table)
        if (n == name) return e;
    return std::nullopt;
}

}  // namespace

std::string_view ToString(AnimID id) {
    return NameOf(kAnimNames, id);
}
std::optional<AnimID> AnimIDFromString(std::string_view name) {
    return FromName(kAnimNames, name);
}

std::string_view ToString(AnimDirection d) {
    // Any value other than Len comes out as "Xuong", so unlike the table lookups this never
    // returns an empty view.
    return d == AnimDirection::Len ? "Len" : "Xuong";
}
std::optional<AnimDirection> AnimDirectionFromString(std::string_view name) {
    if (name == "Len") return AnimDirection::Len;
    if (name == "Xuong") return AnimDirection::Xuong;
    return std::nullopt;
}

std::string_view ToString(BoneID id) {
    return NameOf(kBoneNames, id);
}
std::optional<BoneID> BoneIDFromString(std::string_view name) {
    return FromName(kBoneNames, name);
}

std::string_view ToString(Direction d) {
    switch (d) {
        case Direction::Len:
            return "Len";
        case Direction::Xuong:
            return "Xuong";
        case Direction::Left:
            return "Left";
        case Direction::Right:
            return "Right";
        case Direction::Both:
            return "Both";
    }
    return {};
}

}  // namespace mf
