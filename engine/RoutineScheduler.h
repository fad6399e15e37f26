// Runs a scene's routines: keeps them in start order, resumes the ones whose wait is over once
// per frame, and destroys their coroutine frames when they end or are stopped (also when the
// routine stops itself or its owner while it is executing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Routine.h"
#include "engine/RoutineHandle.h"

namespace mf {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait. owner may be null (a scene-level routine).
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    void StopEverything();
    // Hands the routines of `owner` to another scheduler (objects moved between scenes).
    void MoveOwnedTo(Component& owner, RoutineScheduler& destination);

    // Resumes every routine whose wait is over (routines started during this call wait for the
    // next one).
    void Tick();
    size_t count() const { return live_; }

private:
    friend class Scene;
    void Resume(detail::RoutineEntry* e);
    void Finish(detail::RoutineEntry* e);
    void Compact();

    std::vector<detail::RoutineEntry*> order_;
    size_t live_ = 0;
    size_t holes_ = 0;
    bool ticking_ = false;
};

}  // namespace mf
