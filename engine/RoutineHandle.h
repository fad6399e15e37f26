// Names one started routine so it can be stopped or polled later; turns stale (not running)
// once the routine ends or is stopped, never pointing at a reused routine.
#pragma once

#include <cstdint>

namespace mf {

class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace mf
