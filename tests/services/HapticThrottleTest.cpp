#include "services/HapticThrottle.h"

#include <gtest/gtest.h>

#include <vector>

namespace mf {
namespace {

// A burst of hits passes one buzz per gap; a clock started again is felt at once.
TEST(HapticThrottleTest, PassesOneRequestPerGap) {
    struct Case {
        double at;
        bool passes;
    };
    const std::vector<Case> cases = {
        {0.0, true},   // the first hit of a battle
        {0.0, false},  // a card skill striking the whole formation in the same frame
        {0.1, false},  {0.29, false}, {0.3, true},   // one gap after the last that passed
        {0.45, false},                               // counted from 0.3, not from the refused ones
        {0.6, true},   {5.0, true},   {0.05, true},  // the next battle's clock starts again
        {0.2, false},
    };
    HapticThrottle throttle(0.3);
    for (const Case& c : cases) EXPECT_EQ(throttle.Allow(c.at), c.passes) << "at " << c.at;
}

// A full second of hits every frame (60 of them) buzzes a few times, not sixty.
TEST(HapticThrottleTest, ASecondOfHitsEveryFrameBuzzesAFewTimes) {
    HapticThrottle throttle;
    int passed = 0;
    for (int frame = 0; frame < 60; ++frame) passed += throttle.Allow(frame / 60.0);
    EXPECT_GE(passed, 3);
    EXPECT_LE(passed, 4);
}

}  // namespace
}  // namespace mf
