/*
 * Checks posing at two levels: the skeleton itself, where placement, skin and draw items are set
 * and read directly, and the animation wrapper, which advances a clip and passes bone positions to
 * followers and queries. Expected positions are worked out by hand from the fixture's setup pose
 * and its "move" clip.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

namespace mf {
namespace {

void ExpectNear(Vec2f got, Vec2f want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST(Skeleton, BoneWorldPositionFollowsTheChainPlacementAndFlip) {
    Skeleton sk(test::FixtureData());
    sk.position = {10, 20};
    sk.UpdateWorldTransform();
    // body at (0,1); arm +0.5 in x, turned 90 degrees; hand 1 along the turned arm = up.
    ExpectNear(*sk.GetBoneWorldPosition("arm"), {10.5f, 21});
    ExpectNear(*sk.GetBoneWorldPosition("hand"), {10.5f, 22});
    sk.flipX = true;
    sk.scale = {2, 2};
    sk.UpdateWorldTransform();
    // Mirroring and scaling happen around the skeleton's position. The arm's offset (0.5, 1)
    // becomes (-1, 2), which added to (10, 20) gives (9, 22).
    ExpectNear(*sk.GetBoneWorldPosition("arm"), {9, 22});
    ExpectNear(*sk.GetBoneWorldPosition("hand"), {9, 24});
    EXPECT_FALSE(sk.GetBoneWorldPosition("tail").has_value());
}

TEST(Skeleton, SkinsFallBackToTheDefaultSkinAndUnknownSkinsChangeNothing) {
    Skeleton sk(test::FixtureData());
    int hat = sk.Data().FindSlot("hat");
    EXPECT_EQ(sk.Slots()[std::size_t(hat)].attachment->shape, SkeletonShape::Circle);
    ASSERT_TRUE(sk.SetSkin("noel"));
    // The slot shows the new skin's cap at once, with no update call in between.
    EXPECT_EQ(sk.Slots()[std::size_t(hat)].attachment->shape, SkeletonShape::Polygon);
    // The torso exists only in the default skin.
    EXPECT_EQ(sk.Slots()[0].attachment->shape, SkeletonShape::Rect);
    EXPECT_FALSE(sk.SetSkin("pirate"));
    EXPECT_EQ(sk.SkinName(), "noel");
    ASSERT_TRUE(sk.SetSkin("default"));
    EXPECT_EQ(sk.Slots()[std::size_t(hat)].attachment->shape, SkeletonShape::Circle);
}

TEST(Skeleton, DrawListIsInSlotOrderWithTintedColours) {
    Skeleton sk(test::FixtureData());
    std::vector<SkeletonDrawItem> items;
    sk.CollectDrawList(items);
    ASSERT_EQ(items.size(), 2u);  // fx shows nothing in the setup pose
    EXPECT_EQ(items[0].attachment->name, "torso");
    // The slot's white tint times the torso's red leaves red.
    EXPECT_EQ(items[0].color, Color(1, 0, 0));
    EXPECT_EQ(items[1].attachment->name, "cap");
    ExpectNear(items[1].transform.Apply({0, 0}), {0, 1});
}

TEST(SkeletonAnimation, FollowersTrackTheBoneAndStopWhenUnfollowed) {
    SkeletonAnimation anim(test::FixtureData());
    Vec2f seen{-1, -1};
    int id = anim.Follow("body", [&](Vec2f p) { seen = p; });
    ASSERT_NE(id, 0);
    // Following reports the current position immediately, before any update.
    ExpectNear(seen, {0, 1});
    ASSERT_TRUE(anim.SetAnimation("move", false));
    anim.Update(1.0f);
    ExpectNear(seen, {2, 1});
    anim.SetPosition({5, 0});
    // A zero step moves no time but still notifies followers: the body's 2 plus the new 5 gives 7.
    anim.Update(0);
    ExpectNear(seen, {7, 1});
    anim.Unfollow(id);
    anim.Update(1.0f);
    // The clip has moved the body up to y = 5 by now, so an unchanged value proves the callback is
    // gone.
    ExpectNear(seen, {7, 1});
    EXPECT_EQ(anim.Follow("tail", [](Vec2f) {}), 0);
}

TEST(SkeletonAnimation, PosesLazilyForBoneQueries) {
    SkeletonAnimation anim(test::FixtureData());
    ASSERT_TRUE(anim.SetAnimation("move", true));
    anim.Update(1.0f);
    ExpectNear(*anim.GetBonePosition("body"), {2, 1});
    anim.SetFlipX(true);
    // No update follows the flip, so the query itself has to refresh the pose.
    ExpectNear(*anim.GetBonePosition("body"), {-2, 1});
    anim.ClearTracks();
    anim.SetToSetupPose();
    // The flip cannot show here, since mirroring x = 0 gives 0.
    ExpectNear(*anim.GetBonePosition("body"), {0, 1});
    EXPECT_FALSE(anim.SetAnimation("fly", true));
}

}  // namespace
}  // namespace mf
