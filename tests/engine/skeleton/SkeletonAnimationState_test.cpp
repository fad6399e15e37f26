#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

namespace mf {
namespace {

struct Recorder {
    SkeletonAnimationState state;
    std::vector<std::string> events;
    int completes = 0, ends = 0;
    Recorder() {
        state.onEvent = [this](const SkeletonEventKey& e) { events.push_back(e.name); };
        state.onComplete = [this] { ++completes; };
        state.onEnd = [this] { ++ends; };
    }
    void Run(float seconds, float step) {
        for (float t = 0; t < seconds - 1e-6f; t += step) state.Update(step);
    }
};

TEST(SkeletonAnimationState, NonLoopingClipFiresEachEventOnceAndHoldsItsLastPose) {
    auto data = test::FixtureData();
    Recorder r;
    r.state.SetAnimation(data->FindClip("attack"), false);
    r.Run(3.0f, 1.0f / 60);
    EXPECT_EQ(r.events, (std::vector<std::string>{"start", "hit", "end"}));
    EXPECT_EQ(r.completes, 1);
    EXPECT_FLOAT_EQ(r.state.ClipTime(), 1.0f);
}

TEST(SkeletonAnimationState, LoopingClipFiresEventsOncePerPassWhateverTheStep) {
    auto data = test::FixtureData();
    for (float step : {1.0f / 60, 0.25f, 0.4f, 1.0f}) {
        Recorder r;
        r.state.SetAnimation(data->FindClip("attack"), true);
        r.Run(3.0f, step);  // three full passes
        int hits = 0, starts = 0, ends = 0;
        for (auto& e : r.events) hits += e == "hit", starts += e == "start", ends += e == "end";
        EXPECT_EQ(hits, 3) << "step " << step;
        EXPECT_EQ(ends, 3) << "step " << step;
        // The start of passes 0..3 (the fourth begins exactly at 3 s).
        EXPECT_EQ(starts, 4) << "step " << step;
        EXPECT_EQ(r.completes, 3) << "step " << step;
    }
}

TEST(SkeletonAnimationState, TimeScaleStretchesPlaybackAndEndTimeStopsTheTrack) {
    auto data = test::FixtureData();
    // Pass 0: start 0, hit 0.4, end 1; pass 1: start 1, hit 1.4, end 2.
    struct Case {
        float endTime;
        std::vector<std::string> events;
        float clipTime;
    } cases[] = {
        // Ends between the second start and the second hit: that hit never plays.
        {1.25f, {"start", "hit", "end", "start"}, 0.25f},
        // Ends after the second hit: it plays, the second end does not.
        {1.5f, {"start", "hit", "end", "start", "hit"}, 0.5f},
    };
    for (const auto& c : cases) {
        Recorder r;
        r.state.SetAnimation(data->FindClip("attack"), true, c.endTime);
        r.state.timeScale = 0.5f;
        r.state.Update(0.7f);  // track time 0.35: before the hit
        EXPECT_EQ(r.events, (std::vector<std::string>{"start"}));
        r.state.Update(0.2f);  // 0.45
        EXPECT_EQ(r.events.back(), "hit");
        r.state.timeScale = 1;
        r.state.Update(10.0f);  // clamped to the end time
        EXPECT_EQ(r.events, c.events) << "end time " << c.endTime;
        EXPECT_EQ(r.ends, 1);
        EXPECT_EQ(r.completes, 1);  // the loop boundary at 1 s, not the cut at the end time
        EXPECT_TRUE(r.state.Ended());
        EXPECT_FLOAT_EQ(r.state.ClipTime(), c.clipTime);
        r.state.Update(10.0f);  // an ended track stays silent
        EXPECT_EQ(r.events.size(), c.events.size());
        EXPECT_EQ(r.ends, 1);
    }
}

TEST(SkeletonAnimationState, ReplacingTheClipFromAnEventStopsTheOldClipsEvents) {
    auto data = test::FixtureData();
    SkeletonAnimation anim(data);
    std::vector<std::string> seen;
    anim.AddEventListener([&](const SkeletonEventKey& e) {
        seen.push_back(e.name);
        if (e.name == "start") anim.SetAnimation("move", false);
    });
    ASSERT_TRUE(anim.SetAnimation("attack", false));
    anim.Update(1.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"start"}));
    EXPECT_EQ(anim.State().Current()->name, "move");
}

TEST(SkeletonAnimationState, ListenersCanBeRemoved) {
    SkeletonAnimation anim(test::FixtureData());
    int a = 0, b = 0;
    int ida = anim.AddEventListener([&](const SkeletonEventKey&) { ++a; });
    anim.AddEventListener([&](const SkeletonEventKey&) { ++b; });
    anim.SetAnimation("attack", false);
    anim.Update(0.5f);
    anim.RemoveEventListener(ida);
    anim.Update(0.5f);
    EXPECT_EQ(a, 2);  // start, hit
    EXPECT_EQ(b, 3);  // start, hit, end
}

}  // namespace
}  // namespace mf
