/*
 * Exercises point queries, ray casts, contact callbacks and body movement against boxes placed in
 * the fixture's scene. Queries answer from the colliders as they stand, so those tests never tick
 * a frame. Contacts and movement are worked out during a tick, so the other tests change
 * something, run Frames() and then read the log or the position.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/BoxCollider2D.h"
#include "engine/Collision2D.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics2D.h"
#include "engine/Rigidbody2D.h"

namespace mf::test {
namespace {

// Logs contacts from the point of view of its own object: the name in an entry is the other
// party's, with "+" for a trigger entered, "-" for one left and "hit" for a solid collision.
struct ContactLog : Component {
    std::vector<std::string> events;
    void OnTriggerEnter2D(Collider2D& other) override { events.push_back("+" + other.name()); }
    void OnTriggerExit2D(Collider2D& other) override { events.push_back("-" + other.name()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        events.push_back("hit " + c.gameObject().name());
    }
};

class PhysicsTest : public EngineTest {
protected:
    // pos is the centre and size the full extent: {4, 0} with {1, 2} spans x from 3.5 to 4.5 and y
    // from -1 to 1. The collider is returned, not its object, so that tests can compare it with
    // what a query finds.
    BoxCollider2D* Box(const char* name, Vec2 pos, Vec2 size, bool trigger = false, int layer = 0) {
        GameObject* g = scene.CreateGameObject(name);
        g->transform().SetPosition(pos);
        g->SetLayer(layer);
        auto* c = g->AddComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
};

TEST_F(PhysicsTest, PointAndRayCastsHonourTheLayerMask) {
    auto* slot = Box("slot", {0, 0}, {1, 1}, false, 8);
    auto* other = Box("other", {0, 0}, {3, 3}, false, 9);
    const uint32_t slots = LayerMask::Bit(8);
    // Both boxes cover this point, so the mask alone decides the answer.
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.4f}, slots), slot);
    // x = 1.4 lies outside slot (half width 0.5) but inside other (half width 1.5), which the mask
    // hides here and the next query finds.
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0.0f}, slots), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0.0f}, Physics2D::AllLayers), other);
    // A zero-length cast is a point test.
    RaycastHit2D hit = Physics2D::Raycast({0.2f, -0.3f}, {0, 0}, 100, slots);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, slot);
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_FALSE(Physics2D::Raycast({5, 5}, {0, 0}, 100, slots));
}

TEST_F(PhysicsTest, RayFindsNearestWithinDistance) {
    Box("far", {10, 0}, {1, 1});
    auto* near = Box("near", {4, 0}, {1, 2});
    Box("above", {7, 5}, {1, 1});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 100);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    // The distance is in world units, not in multiples of the direction {2, 0}, which would give
    // 1.75. It ends at the near face: 4 - 0.5 = 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5);
    EXPECT_NEAR(hit.point.x, 3.5f, 1e-5);
    EXPECT_EQ(hit.normal, (Vec2{-1, 0}));
    // Half a unit short of the near face at 3.5.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3.0f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 100));
    auto all = Physics2D::RaycastAll({0, 0}, {1, 0}, 100);
    // Hits come nearest first, so "far" is at index 1. "above" spans y from 4.5 to 5.5 and is
    // missed by a ray along y = 0.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider->name(), "far");
}

TEST_F(PhysicsTest, DisabledOrInactiveCollidersAreIgnored) {
    auto* c = Box("c", {0, 0}, {1, 1});
    c->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    c->SetEnabled(true);
    // The collider itself is enabled again, so from here only the inactive object can hide it.
    c->gameObject().SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}));
    c->gameObject().SetActive(true);
    EXPECT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}));
}

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothSidesOnce) {
    auto* zone = Box("zone", {0, 0}, {2, 2}, true);
    auto* zoneLog = zone->gameObject().AddComponent<ContactLog>();
    auto* bullet = Box("bullet", {5, 0}, {0.2f, 0.2f});
    auto* bulletLog = bullet->gameObject().AddComponent<ContactLog>();
    Frames();
    EXPECT_TRUE(zoneLog->events.empty());
    bullet->transform().SetPosition({0.5f, 0});
    // Three frames of overlap must give one entry: a contact that goes on is not reported again.
    Frames(3);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"+bullet"}));
    EXPECT_EQ(bulletLog->events, (std::vector<std::string>{"+zone"}));
    zone->SetEnabled(false);  // a collider switched off mid-contact ends the contact
    Frames();
    EXPECT_EQ(bulletLog->events, (std::vector<std::string>{"+zone", "-zone"}));
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"+bullet", "-bullet"}));
    // Switching the collider back on while the boxes still overlap counts as a new contact, the
    // second "+bullet" below.
    zone->SetEnabled(true);
    Frames();
    GameObject::Destroy(&bullet->gameObject());  // so does a destroyed object
    Frames();
    // Only the zone's log is read now; bulletLog belonged to the destroyed object and must not be
    // used any more.
    EXPECT_EQ(zoneLog->events,
              (std::vector<std::string>{"+bullet", "-bullet", "+bullet", "-bullet"}));
}

TEST_F(PhysicsTest, BodyBouncesOffTaggedWallsOnly) {
    auto* wall = Box("wall", {5, 0}, {1, 10});
    wall->gameObject().SetTag("MapCollider");
    Box("untagged", {-5, 0}, {1, 10});
    auto* ball = Box("ball", {0, 0}, {0.5f, 0.5f});
    auto* log = ball->gameObject().AddComponent<ContactLog>();
    auto* body = ball->gameObject().AddComponent<Rigidbody2D>();
    body->bounceTag = "MapCollider";
    body->AddForce({6, 0}, ForceMode2D::Impulse);
    // The faces meet after 5 - 0.5 - 0.25 = 4.25 units; at 6 units a second that takes about 0.71
    // s, or 43 of the 60 steps.
    Frames(60);  // reaches the wall (4.25 units away) within a second
    EXPECT_LT(body->velocity.x, 0.0f);
    // The bounce turns the speed round without loss.
    EXPECT_FLOAT_EQ(body->velocity.x, -6.0f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"hit wall"}));
    EXPECT_LT(ball->transform().position().x, 4.75f);
    // Two seconds at -6 cover 12 units, from about x = 2.5 to -9.5, well past the untagged wall at
    // -5.
    Frames(120);  // flies through the untagged one
    EXPECT_LT(ball->transform().position().x, -6.0f);
    EXPECT_EQ(log->events.size(), 1u);
}

TEST_F(PhysicsTest, BodiesStandStillWhenTimeScaleIsZero) {
    auto* ball = Box("ball", {0, 0}, {0.5f, 0.5f});
    auto* body = ball->gameObject().AddComponent<Rigidbody2D>();
    body->velocity = {1, 0};
    Time::SetTimeScale(0.0f);
    Frames(10);
    // An exact comparison is right here: a scaled step of zero adds nothing at all to the
    // position, whatever the velocity.
    EXPECT_EQ(ball->transform().position().x, 0.0f);
}

}  // namespace
}  // namespace mf::test
