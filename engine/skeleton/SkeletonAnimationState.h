// The playback track of a skeleton: one clip at a time on track 0, looping or not, with an end
// time, a playback time scale, and the clip's named events fired as playback passes them.
#pragma once

#include <functional>

#include "engine/skeleton/SkeletonClip.h"

namespace mf {

class Skeleton;

class SkeletonAnimationState {
public:
    static constexpr float kNoEnd = 2147483648.0f;  // 2^31 s: never ends by time

    // Puts clip on track 0 from its start, replacing what played before. After endTime seconds
    // of track time the entry ends (onEnd) and holds its last pose.
    void SetAnimation(const SkeletonClip* clip, bool loop, float endTime = kNoEnd);
    void ClearTracks();

    // Advances the track by dt × timeScale. Every event whose time the playback passes fires
    // once per pass of the clip (an event at time 0 fires on the first update of the clip);
    // onComplete fires each time a pass ends.
    void Update(float dt);
    // Poses the skeleton at the current time (nothing when no clip is on the track).
    void Apply(Skeleton& skeleton) const;

    float timeScale = 1;
    std::function<void(const SkeletonEventKey&)> onEvent;
    std::function<void()> onComplete;
    std::function<void()> onEnd;

    const SkeletonClip* Current() const { return clip_; }
    bool Loop() const { return loop_; }
    bool Ended() const { return ended_; }
    double TrackTime() const { return trackTime_; }
    // Time inside the clip: wraps when looping, holds at the end otherwise.
    float ClipTime() const;

private:
    void FireEvents(double from, double to, bool inclusiveFrom);

    const SkeletonClip* clip_ = nullptr;
    bool loop_ = false;
    bool started_ = false;
    bool ended_ = false;
    float endTime_ = kNoEnd;
    double trackTime_ = 0;
};

}  // namespace mf
