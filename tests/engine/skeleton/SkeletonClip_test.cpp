/*
 * Poses one skeleton with the fixture's "move" clip at chosen times and reads bones and slots
 * straight back, with no playback state in between. The same skeleton is posed again and again, so
 * the expected values also require that a sample depends on its time alone and not on the pose
 * left by the one before.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

namespace mf {
namespace {

TEST(SkeletonClip, SamplesLinearSteppedAndHoldsOutsideTheKeys) {
    auto data = test::FixtureData();
    Skeleton sk(data);
    const SkeletonClip* move = data->FindClip("move");
    ASSERT_NE(move, nullptr);
    struct Case {
        float t, x, y, rot;
    } cases[] = {
        {0.0f, 0, 1, 0},  {0.5f, 1, 1, 0},   // stepped rotation stays at 0 until 1 s
        {1.0f, 2, 1, 90}, {1.5f, 2, 3, 90},  // last rotate key holds
        {2.0f, 2, 5, 90}, {9.0f, 2, 5, 90},  // past the end: clamped to the clip
    };
    for (const auto& c : cases) {
        // Keyed translation is an offset from the setup position (0, 1). At 1.5 s the y keys 0 and
        // 4 blend to 2, giving a body y of 3.
        move->Apply(sk, c.t);
        const auto& body = sk.Bones()[1];
        EXPECT_FLOAT_EQ(body.x, c.x) << "t=" << c.t;
        EXPECT_FLOAT_EQ(body.y, c.y) << "t=" << c.t;
        EXPECT_FLOAT_EQ(body.rotation, c.rot) << "t=" << c.t;
    }
}

TEST(SkeletonClip, AttachmentKeysStepAndColourKeysBlend) {
    auto data = test::FixtureData();
    Skeleton sk(data);
    const SkeletonClip* move = data->FindClip("move");
    int fx = data->FindSlot("fx");
    move->Apply(sk, 0.25f);
    EXPECT_EQ(sk.Slots()[std::size_t(fx)].attachment, nullptr);  // setup: nothing shown
    move->Apply(sk, 0.5f);
    ASSERT_NE(sk.Slots()[std::size_t(fx)].attachment, nullptr);
    EXPECT_EQ(sk.Slots()[std::size_t(fx)].attachment->name, "spark");
    move->Apply(sk, 1.6f);
    EXPECT_EQ(sk.Slots()[std::size_t(fx)].attachment, nullptr);  // keyed null hides it
    move->Apply(sk, 1.0f);
    Color c = sk.Slots()[0].color;
    EXPECT_NEAR(c.r, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

}  // namespace
}  // namespace mf
