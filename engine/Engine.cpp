/*
 * Drives the fixed-step loop: each step moves time first, then input, then the scenes, so a frame
 * sees the clock and input of its own step.
 */
#include "engine/Engine.h"

#include <stdexcept>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace mf {

void Engine::Step(const std::function<void()>& onSceneUnloaded) {
    if (!onSceneUnloaded)
        throw std::invalid_argument("Engine::Step: no step to run between scene loads");
    Time::Advance(Time::StepRealSeconds());
    Input::BeginFrame();
    SceneManager::persistent().RunFrame();
    if (Scene* s = SceneManager::active()) s->RunFrame();
    // A load queued during a frame waits until both scene frames are over, so no scene is replaced
    // while it runs.
    SceneManager::ApplyPendingLoad(onSceneUnloaded);
}

void Engine::Steps(int count, const std::function<void()>& onSceneUnloaded) {
    for (int i = 0; i < count; ++i) Step(onSceneUnloaded);
}

void Engine::Tick(Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
        Time::Advance(Time::kFixedStep);
        Input::BeginFrame();
        scene.RunFrame();
    }
}

int Engine::RunFor(Scene& scene, double seconds, int maxSteps) {
    // The slack absorbs rounding in the summed steps, so that 1.0 second takes 60 steps and not
    // 61.
    double end = Time::time() + seconds - 1e-9;
    int steps = 0;
    // The first step depends on seconds alone, so even 1e-10 runs one.
    while (steps < maxSteps && (steps == 0 ? seconds > 0.0 : Time::time() < end)) {
        Tick(scene);
        ++steps;
    }
    return steps;
}

}  // namespace mf
