#include "engine/FrameLoop.h"

#include "engine/Time.h"

namespace mf {

FrameLoop::FrameLoop(StepFn step, RenderFn render, int maxCatchUpSteps)
    : step_(std::move(step)), render_(std::move(render)), maxCatchUp_(maxCatchUpSteps) {}

int FrameLoop::Advance(double realSeconds) {
    if (realSeconds > 0.0) accumulator_ += realSeconds;
    int steps = 0;
    // A step stands for less real time while the game runs faster (Time::StepRealSeconds).
    double step = Time::StepRealSeconds();
    while (accumulator_ >= step) {
        if (steps >= maxCatchUp_ * Time::kFixedStep / step) {
            accumulator_ = 0.0;  // drop the backlog after a stall
            break;
        }
        accumulator_ -= step;
        if (step_) step_();
        ++steps;
        step = Time::StepRealSeconds();
    }
    if (render_) render_(accumulator_ / step);
    return steps;
}

void FrameLoop::RunSteps(int n) {
    for (int i = 0; i < n; ++i)
        if (step_) step_();
}

}  // namespace mf
