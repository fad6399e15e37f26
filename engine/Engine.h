// One fixed step of the whole game: time, input, the persistent and the active scene, then any
// queued scene load. Tick(scene) steps a single scene (tests of one scene).
#pragma once

#include <cstdint>
#include <functional>

namespace mf {

class Scene;

class Engine {
public:
    // Time::Advance(1/60), Input::BeginFrame, persistent scene frame, active scene frame,
    // SceneManager::ApplyPendingLoad(onSceneUnloaded) (required: see there).
    static void Step(const std::function<void()>& onSceneUnloaded);
    static void Steps(int count, const std::function<void()>& onSceneUnloaded);
    // Time::Advance(1/60), Input::BeginFrame, scene.RunFrame().
    static void Tick(Scene& scene, int count = 1);
    // Steps until `seconds` of game time passed (at least one step when seconds > 0) or
    // maxSteps were run; returns the steps run.
    static int RunFor(Scene& scene, double seconds, int maxSteps = 1 << 24);
};

}  // namespace mf
