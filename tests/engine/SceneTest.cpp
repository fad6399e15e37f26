/*
 * Checks when a scene calls back into its components, when destroyed objects really disappear, and
 * how lookups and transforms follow the parent chain. Recorder components append entries such as
 * "a.Awake" to the shared log, so comparing the whole log checks both the calls and their order.
 * SetActive takes effect at once, while Start, the updates and the removal of destroyed objects
 * wait for Frames. Where a test clears the log, the next comparison covers only later calls.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace mf::test {
namespace {

using Log = std::vector<std::string>;

class SceneTest : public EngineTest {};

TEST_F(SceneTest, LifecycleRunsInOrderAcrossFrames) {
    GameObject* a = scene.CreateGameObject("a");
    a->AddComponent<Recorder>(&log);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));  // at once on an active object
    log.clear();
    Frames();
    EXPECT_EQ(log, (Log{"a.Start", "a.Update", "a.LateUpdate"}));
    log.clear();
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnEnable"}));  // no second Awake or Start
    log.clear();
    GameObject::Destroy(a);
    EXPECT_TRUE(log.empty());  // destruction waits for the end of the frame
    Frames();
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy"}));  // no Update once destroyed
}

TEST_F(SceneTest, UpdatesRunInCreationOrderAndNewComponentsStartNextFrame) {
    // Spawner logs only its Update, which is why the expected lists hold no Awake or Start for it.
    // The done flag limits it to one new object, so the second frame shows a settled order.
    struct Spawner : Component {
        Log* log;
        bool done = false;
        explicit Spawner(Log* l) : log(l) {}
        void Update() override {
            log->push_back("spawner.Update");
            if (!done) {
                done = true;
                scene().CreateGameObject("late")->AddComponent<Recorder>(log);
            }
        }
    };
    scene.CreateGameObject("first")->AddComponent<Recorder>(&log);
    scene.CreateGameObject("spawner")->AddComponent<Spawner>(&log);
    scene.CreateGameObject("third")->AddComponent<Recorder>(&log);
    Frames();
    // The late object is awake but runs Start and Update only from the next frame.
    Log expected{"first.Awake",     "first.OnEnable", "third.Awake",  "third.OnEnable",
                 "first.Start",     "third.Start",    "first.Update", "spawner.Update",
                 "late.Awake",      "late.OnEnable",  "third.Update", "first.LateUpdate",
                 "third.LateUpdate"};
    EXPECT_EQ(log, expected);
    log.clear();
    Frames();
    // Start runs for late ahead of every Update, even that of first; within the two update phases
    // late comes last because it was created last.
    EXPECT_EQ(log, (Log{"late.Start", "first.Update", "spawner.Update", "third.Update",
                        "late.Update", "first.LateUpdate", "third.LateUpdate", "late.LateUpdate"}));
}

TEST_F(SceneTest, DestroyTakesChildrenAtEndOfFrameAndRefsTurnNull) {
    GameObject* parent = scene.CreateGameObject("parent");
    GameObject* child = scene.CreateGameObject("child", &parent->transform());
    auto* rec = child->AddComponent<Recorder>(&log);
    ObjectRef pref(parent), cref(child);
    Ref<Recorder> rref(rec);
    Frames();
    GameObject::Destroy(parent);
    GameObject::Destroy(parent);  // twice is harmless
    EXPECT_TRUE(pref && cref && rref);
    // The mark reaches the child as soon as its parent is destroyed, yet the refs above still
    // resolve because the objects live until the frame ends.
    EXPECT_TRUE(child->isDestroyed());
    Frames();
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref);
    EXPECT_FALSE(rref);
    EXPECT_TRUE(scene.allObjects().empty());
    EXPECT_EQ(log.back(), "child.OnDestroy");
}

TEST_F(SceneTest, RenewedHandleInvalidatesOldRefs) {
    GameObject* go = scene.CreateGameObject("pooled");
    ObjectRef before(go);
    // The object stays alive at the same address; only its handle changes, so the earlier ref
    // turns null while a new one resolves.
    go->RenewHandle();
    EXPECT_FALSE(before);
    EXPECT_EQ(ObjectRef(go).Get(), go);
}

TEST_F(SceneTest, DeactivatingParentDisablesChildrenButKeepsTheirOwnFlag) {
    GameObject* parent = scene.CreateGameObject("p");
    GameObject* child = scene.CreateGameObject("c", &parent->transform());
    child->AddComponent<Recorder>(&log);
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(log.back(), "c.OnDisable");
    log.clear();
    Frames();
    // Start was still pending when the parent went inactive, so an empty log shows that it is held
    // back along with the updates.
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(log, (Log{"c.OnEnable"}));
}

TEST_F(SceneTest, ComponentAddedToInactiveObjectAwakesOnActivation) {
    GameObject* go = scene.CreateGameObject("x");
    go->SetActive(false);
    go->AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    EXPECT_EQ(log, (Log{"x.Awake", "x.OnEnable"}));
}

TEST_F(SceneTest, DisabledComponentGetsNoUpdate) {
    auto* rec = scene.CreateGameObject("d")->AddComponent<Recorder>(&log);
    rec->SetEnabled(false);
    log.clear();
    Frames(2);
    EXPECT_TRUE(log.empty());  // not even Start
    rec->SetEnabled(true);
    Frames();
    EXPECT_EQ(log, (Log{"d.OnEnable", "d.Start", "d.Update", "d.LateUpdate"}));
}

TEST_F(SceneTest, DestroyedComponentAloneLeavesItsObject) {
    GameObject* go = scene.CreateGameObject("o");
    auto* rec = go->AddComponent<Recorder>(&log);
    GameObject::Destroy(rec);
    Frames();
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(ObjectRef(go).Get(), go);
}

TEST_F(SceneTest, UnloadRunsOnDestroyOfEveryObject) {
    {
        // Leaving the block destroys the scene before a single frame has run, so Start is absent.
        // The log must outlive the scene, since OnDisable and OnDestroy still write to it.
        Scene s("temp");
        s.CreateGameObject("u")->AddComponent<Recorder>(&log);
    }
    EXPECT_EQ(log, (Log{"u.Awake", "u.OnEnable", "u.OnDisable", "u.OnDestroy"}));
}

TEST_F(SceneTest, FindAndGetComponentHelpers) {
    GameObject* root = scene.CreateGameObject("root");
    GameObject* child = scene.CreateGameObject("Body", &root->transform());
    GameObject* grand = scene.CreateGameObject("Gun", &child->transform());
    grand->SetTag("Weapon");
    auto* rec = grand->AddComponent<Recorder>(&log);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);
    EXPECT_EQ(grand->GetComponentInParent<Recorder>(), rec);
    EXPECT_EQ(root->transform().Find("Body/Gun"), &grand->transform());
    EXPECT_EQ(root->transform().Find("Body/Nope"), nullptr);
    EXPECT_EQ(scene.FindWithTag("Weapon"), grand);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), rec);
    // Gun keeps its own flag, but an inactive parent hides it from searches; passing true includes
    // inactive objects.
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rec);
    EXPECT_EQ(scene.FindWithTag("Weapon"), nullptr);
}

TEST_F(SceneTest, WorldTransformsComposeThroughParents) {
    GameObject* p = scene.CreateGameObject("p");
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalRotation(90);
    p->transform().SetLocalScale({2, 2, 1});
    GameObject* c = scene.CreateGameObject("c", &p->transform());
    c->transform().SetLocalPosition({1, 0, 0});
    // The parent's scale, rotation and position apply in that order: (1, 0, 0) doubles to (2, 0,
    // 0), turns by 90 degrees to (0, 2, 0) and moves to (10, 2, 0).
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // Setting a world position runs the chain backwards: the offset (-10, 0, 0) from the parent,
    // turned back by 90 degrees and halved, gives the local position (0, 5, 0).
    c->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(c->transform().position().x, 0, 1e-5);
    EXPECT_NEAR(c->transform().position().y, 0, 1e-5);
    // Reparenting keeps the world position.
    c->transform().SetParent(nullptr);
    EXPECT_NEAR(c->transform().localPosition().x, 0, 1e-5);
    // Without a parent, local and world values coincide, so the scale of 2 once inherited must
    // move into the child itself.
    EXPECT_FLOAT_EQ(c->transform().localScale().x, 2);
}

}  // namespace
}  // namespace mf::test
