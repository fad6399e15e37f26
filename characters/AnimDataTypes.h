// The identifiers an animation variant is picked and played by: which animation (AnimID), the
// variant's direction (AnimDirection), the named anchor bones of a skeleton (BoneID) and the way
// a character faces (Direction).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mf {

enum class AnimID : std::int32_t {
    Idle = 0,
    Attack = 1,
    Die = 2,
    Run = 3,
    Hit = 4,
    Skill = 5,
    Ultimate = 6,
    XuatHien = 7,
    BienMat = 8,
    Walk = 9,
    Victory = 10,
    SongLai = 11,
    UI = 12,
    None = 1000,
};

enum class AnimDirection : std::int32_t { Len = 0, Xuong = 1 };

enum class BoneID : std::int32_t { TayTrai = 0, TayPhai = 1, ChanTrai = 2, ChanPhai = 3, Bung = 4 };

enum class Direction : std::int32_t { Len = 0, Xuong = 1, Left = 2, Right = 3, Both = 4 };

std::string_view ToString(AnimID id);
std::optional<AnimID> AnimIDFromString(std::string_view name);
std::string_view ToString(AnimDirection d);
std::optional<AnimDirection> AnimDirectionFromString(std::string_view name);
std::string_view ToString(BoneID id);
std::optional<BoneID> BoneIDFromString(std::string_view name);
std::string_view ToString(Direction d);

}  // namespace mf
