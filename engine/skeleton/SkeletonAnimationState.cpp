/*
 * Keeps the clock of one clip and reports what playback passes. Update moves the track time, then
 * fires events, then onComplete, then onEnd, checking after callbacks whether the clip was
 * replaced. Track time keeps growing across loops; ClipTime folds it into the clip for Apply.
 */
#include "engine/skeleton/SkeletonAnimationState.h"

#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace mf {

void SkeletonAnimationState::SetAnimation(const SkeletonClip* clip, bool loop, float endTime) {
    clip_ = clip;
    loop_ = loop;
    endTime_ = endTime;
    trackTime_ = 0;
    // Makes the next Update include its start time, so an event at time 0 can fire.
    started_ = false;
    ended_ = false;
}

void SkeletonAnimationState::ClearTracks() {
    SetAnimation(nullptr, false);
}

float SkeletonAnimationState::ClipTime() const {
    if (!clip_) return 0;
    double d = clip_->duration;
    if (d <= 0) return 0;
    // For a duration of 2 and a track time of 5, a looping clip gives 1 and a non-looping one
    // holds 2.
    if (!loop_) return float(std::min(trackTime_, d));
    return float(std::fmod(trackTime_, d));
}

void SkeletonAnimationState::Update(float dt) {
    if (!clip_ || ended_) return;
    double from = trackTime_;
    double to = from + double(dt) * double(timeScale);
    if (to < from) to = from;  // playback never runs backwards
    bool ending = to >= double(endTime_);
    if (ending) to = double(endTime_);
    // Keep the clip alive across callbacks that replace it: they take effect afterwards.
    const SkeletonClip* clip = clip_;
    bool first = !started_;
    started_ = true;
    // Stored before the callbacks run, so they read the new time.
    trackTime_ = to;
    FireEvents(from, to, first);
    if (clip_ != clip) return;  // a listener put another clip on the track
    double d = clip->duration;
    if (d > 0 && onComplete) {
        if (loop_) {
            // Counts the pass boundaries crossed: with a duration of 2, going from 0.5 to 4.5
            // moves the floor from 0 to 2 and completes twice.
            auto passesBefore = std::floor(from / d), passesAfter = std::floor(to / d);
            for (double k = passesBefore; k < passesAfter && clip_ == clip; k += 1) onComplete();
        } else if (from < d && to >= d) {
            onComplete();
        }
    }
    if (ending && clip_ == clip) {
        // Set before onEnd, so a clip started inside that callback is not marked as ended.
        ended_ = true;
        if (onEnd) onEnd();
    }
}

void SkeletonAnimationState::FireEvents(double from, double to, bool inclusiveFrom) {
    const SkeletonClip* clip = clip_;
    if (clip->events.empty() || !onEvent) return;
    double d = clip->duration;
    // The start is normally excluded and the end included, so an event at 1.0 fires in the step
    // 0.5 to 1.0 and not again in 1.0 to 1.5.
    auto inRange = [&](double t) { return (inclusiveFrom ? t >= from : t > from) && t <= to; };
    // A zero duration takes this branch too, which avoids dividing by it below.
    if (!loop_ || d <= 0) {
        for (const auto& e : clip->events) {
            if (inRange(e.time)) onEvent(e);
            if (clip_ != clip) return;
        }
        return;
    }
    // Pass k of a looping clip plays its events at k × d + e.time.
    double firstPass = std::floor(from / d);
    double lastPass = std::floor(to / d);
    for (double k = firstPass; k <= lastPass; k += 1) {
        for (const auto& e : clip->events) {
            double t = k * d + e.time;
            if (inRange(t)) onEvent(e);
            if (clip_ != clip) return;
        }
    }
}

void SkeletonAnimationState::Apply(Skeleton& skeleton) const {
    if (clip_) clip_->Apply(skeleton, ClipTime());
}

}  // namespace mf
