// The fixed-step accumulator of the window mode: real elapsed time goes in, whole 1/60 s steps
// come out (two per 1/60 s of real time at a time scale of 2, see Time::StepRealSeconds; at
// most maxCatchUpSteps per call at scale 1, the rest is dropped so a stall does not spiral),
// and the scene is drawn once per displayed frame with the leftover fraction of a step.
#pragma once

#include <functional>

namespace mf {

class FrameLoop {
public:
    using StepFn = std::function<void()>;
    using RenderFn = std::function<void(double alpha)>;

    explicit FrameLoop(StepFn step, RenderFn render = {}, int maxCatchUpSteps = 5);

    // Feeds real seconds since the last call; runs the due steps, then renders once.
    // Returns the number of steps run.
    int Advance(double realSeconds);
    // Headless: n steps, no rendering.
    void RunSteps(int n);
    double accumulator() const { return accumulator_; }

private:
    StepFn step_;
    RenderFn render_;
    int maxCatchUp_;
    double accumulator_ = 0.0;
};

}  // namespace mf
