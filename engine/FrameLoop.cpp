#include "engine/FrameLoop.h"

#include "engine/Time.h"

namespace mf {

FrameLoop::FrameLoop(StepFn step, RenderFn render, int maxCatchUpSteps)
    : step_(std::move(step)), render_(std::move(render)), maxCatchUp_(maxCatchUpSteps) {}

int FrameLoop::Advance(double realSeconds) {
    if (realSeconds > 0.0) accumulator_ += realSeconds;
    int steps = 0;
    while (accumulator_ >= Time::kFixedStep) {
        if (steps >= maxCatchUp_) {
            accumulator_ = 0.0;  // drop the backlog after a stall
            break;
        }
        accumulator_ -= Time::kFixedStep;
        if (step_) step_();
        ++steps;
    }
    if (render_) render_(accumulator_ / Time::kFixedStep);
    return steps;
}

void FrameLoop::RunSteps(int n) {
    for (int i = 0; i < n; ++i)
        if (step_) step_();
}

}  // namespace mf
