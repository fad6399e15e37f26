// The fixed priorities of character tasks: a trigger pre-empts a running task of lower priority.
#pragma once

#include <cstdint>

namespace mf {

enum class TaskPriority : std::int32_t {
    Idle = 0,
    Move = 100,
    Attack = 200,
    Skill = 300,
    Ultimate = 301,
    TocBien = 302,
    Hit = 400,
    HitLoop = 401,
    HitSkill = 450,
    Wait = 451,
    Stun = 452,
    Die = 500,
    PlayerAppear = 520,
    Win = 550,
};

}  // namespace mf
