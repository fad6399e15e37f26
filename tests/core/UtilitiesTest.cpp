/*
 * Tests the shared helpers of the core layer against small scenes built in memory: the sprite
 * catalogue, layer names, waits for routines, and the two ways of finding a single instance. Much
 * of what is tested lives in static state, such as the catalogue, its theme, the clock and the
 * remembered instances, so fixtures reset it around their tests. Waits are driven by Engine::Tick
 * with exact step counts, where 60 steps make one second, so no test depends on the real clock.
 */
#include <gtest/gtest.h>

#include "core/CoreComponents.h"
#include "core/MyLayer.h"
#include "core/MySortingLayer.h"
#include "core/MyWaitForSeconds.h"
#include "core/SceneAssistant.h"
#include "core/Singleton.h"
#include "core/SpriteManager.h"
#include "core/WaitForSecondsCache.h"
#include "core/WaitForSecondsWhile.h"
#include "engine/AssetError.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonReader.h"
#include "engine/LayerMask.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SortingLayer.h"
#include "engine/Time.h"

namespace mf {
namespace {

// ---- sprite catalogue ----

class SpriteManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The catalogue comes from text in memory; the file name passed with it is there for error
        // messages. Gold has two further pictures and Danh_Gan_1 has none, which gives the cases
        // below both kinds of entry.
        SpriteManager::Set(SpriteManager::Read(JsonReader::Parse(R"({"itemSprites": [
            {"ID": "Gold", "sprite": "icon/gold", "others": ["icon/gold_noel", "icon/gold_big"]},
            {"ID": "Danh_Gan_1", "sprite": "unit/Danh_Gan_1"}]})",
                                                                 "Managers/SpriteManager.json")));
    }
    void TearDown() override {
        // Theme and catalogue are static and outlive the fixture, so both go back to their empty
        // state.
        SpriteManager::theme = 0;
        SpriteManager::Set(SpriteManager{});
    }
};

TEST_F(SpriteManagerTest, GetSpriteByIndexAndThemeFallbacks) {
    // Index 0 is the main sprite and 1 upwards count through "others". An index past the end, a
    // negative one and an ID without an entry give a null pointer.
    struct Case {
        ItemID id;
        int index;
        const char* want;  // null: nothing
    } cases[] = {
        {ItemID::Gold, 0, "icon/gold"},     {ItemID::Gold, 1, "icon/gold_noel"},
        {ItemID::Gold, 2, "icon/gold_big"}, {ItemID::Gold, 3, nullptr},
        {ItemID::Gold, -1, nullptr},        {ItemID::Danh_Gan_1, 1, nullptr},
        {ItemID::Danh_Xa_1, 0, nullptr},  // no entry
    };
    for (const Case& c : cases) {
        const std::string* got = SpriteManager::GetSprite(c.id, c.index);
        // A null expectation is compared as a pointer. In the other branch a missing sprite turns
        // into "(nothing)", so the check fails with a message instead of reading through null.
        if (!c.want)
            EXPECT_EQ(got, nullptr) << ToString(c.id) << " " << c.index;
        else
            EXPECT_EQ(got ? *got : "(nothing)", c.want) << ToString(c.id) << " " << c.index;
    }

    EXPECT_EQ(*SpriteManager::GetSpriteTheme(ItemID::Danh_Gan_1), "unit/Danh_Gan_1");
    // Theme 1 selects the first picture in "others", while theme 0 above gives the main sprite.
    SpriteManager::theme = 1;
    EXPECT_EQ(*SpriteManager::GetSpriteTheme(ItemID::Gold), "icon/gold_noel");
    // The alternative theme of an entry without further pictures gives nothing.
    EXPECT_EQ(SpriteManager::GetSpriteTheme(ItemID::Danh_Gan_1), nullptr);
    EXPECT_EQ(SpriteManager::GetSpriteTheme(ItemID::Danh_Xa_1), nullptr);
}

TEST(SpriteManagerRead, ErrorsNameThePathAndTheReason) {
    struct Case {
        const char* json;
        const char* path;
        const char* reason;
    } cases[] = {
        {R"({"itemSprites": [{"ID": "Gold", "sprite": ""}]})", "/itemSprites/0/sprite", "empty"},
        {R"({"itemSprites": [{"ID": "Gold", "sprite": "a"}, {"ID": "Gold", "sprite": "b"}]})",
         "/itemSprites/1/ID", "second entry for Gold"},
        {R"({"itemSprites": [{"ID": "Golden", "sprite": "a"}]})", "/itemSprites/0/ID", "Golden"},
        {R"({"itemSprites": [{"ID": "Gold", "sprite": "a", "others": [""]}]})",
         "/itemSprites/0/others", "empty"},
    };
    for (const Case& c : cases) {
        try {
            SpriteManager::Read(JsonReader::Parse(c.json, "Managers/SpriteManager.json"));
            // Reached when Read throws nothing. ADD_FAILURE records the failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file(), "Managers/SpriteManager.json");
            EXPECT_EQ(e.path(), c.path) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        }
    }
}

// ---- layers ----

TEST(LayersTest, TheGamesLayersAreNamedForTemplatesAndSetOnWholeTrees) {
    // Has to come before the prefab below, which refers to its layers by name.
    RegisterCoreComponents(ComponentRegistry::global());
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), MyLayer::Number(LayerID::Enemy));
    EXPECT_LT(SortingLayer::GetLayerValueFromName("Background"),
              SortingLayer::GetLayerValueFromName("Character"));
    EXPECT_LT(SortingLayer::GetLayerValueFromName("Character"),
              SortingLayer::GetLayerValueFromName("UI"));

    Scene scene("layers");
    GameObject* unit = Prefab(JsonReader::Parse(R"({"name": "Unit", "layer": "Character",
        "sortingLayer": "Character", "children": [{"name": "Bow", "children": [{"name": "Tip"}]}]})",
                                                "unit.json"))
                           .Instantiate(scene, nullptr, true);
    EXPECT_EQ(unit->layer(), MyLayer::Number(LayerID::Character));
    // The template puts a layer on the root object alone. Checking Tip, two levels further down,
    // shows that the change reaches past the direct children.
    MyLayer::SetLayerRecursive(*unit, LayerID::Enemy);
    GameObject& tip = unit->transform().children()[0]->children()[0]->gameObject();
    EXPECT_EQ(tip.name(), "Tip");
    EXPECT_EQ(tip.layer(), MyLayer::Number(LayerID::Enemy));
    MySortingLayer::SetSortingLayer(tip, SortingLayerID::Foreground, 3);
    EXPECT_EQ(tip.sortingLayerName(), "Foreground");
    EXPECT_EQ(tip.sortingOrder(), 3);
}

// ---- waits ----

struct Host : Component {};

// Takes the wait by value, so the coroutine keeps its own copy. The callers pass a temporary that
// is gone long before the routine resumes.
Routine AwaitWhile(WaitForSecondsWhile wait, int* done) {
    co_await wait;
    ++*done;
}

// Awaits the caller's own object, since the test calls Reset on it first. That object must outlive
// the routine.
Routine AwaitKept(MyWaitForSeconds* wait, int* done) {
    co_await *wait;
    ++*done;
}

// A reference parameter of a coroutine is not copied, so a temporary wait would dangle after the
// first suspension. The cached waits passed here stay alive.
Routine AwaitCached(const WaitRealtime& wait, int* done) {
    co_await wait;
    ++*done;
}

class WaitTest : public ::testing::Test {
protected:
    // Reset before and after, because the time scale is static: one test pauses the game and ends
    // with the scale still at 0.
    WaitTest() { Time::Reset(); }
    ~WaitTest() override { Time::Reset(); }
    // Must stay above host, whose initialiser uses it; members are initialised in the order they
    // are declared.
    Scene scene{"waits"};
    Host* host = scene.CreateGameObject("host")->AddComponent<Host>();
};

TEST_F(WaitTest, WaitForSecondsWhileEndsAtTheDelayOrWhenTheConditionFails) {
    int stuck = 0, released = 0;
    bool busy = true;
    // This condition holds throughout, so the delay alone can end the wait. The second routine has
    // the same delay but a condition the test can switch off.
    host->StartRoutine(AwaitWhile(WaitForSecondsWhile([] { return true; }, 1.0), &stuck));
    host->StartRoutine(AwaitWhile(WaitForSecondsWhile([&busy] { return busy; }, 1.0), &released));
    Engine::Tick(scene, 10);
    EXPECT_EQ(released, 0);
    busy = false;
    Engine::Tick(scene, 1);
    EXPECT_EQ(released, 1);
    // 10 + 1 + 48 = 59 steps. One more makes 60, the full second.
    Engine::Tick(scene, 48);  // 59 steps: not yet a second
    EXPECT_EQ(stuck, 0);
    Engine::Tick(scene, 1);
    EXPECT_EQ(stuck, 1);
}

TEST_F(WaitTest, MyWaitForSecondsCountsFromItsResetInGameTime) {
    int done = 0;
    MyWaitForSeconds wait(0.5);
    Engine::Tick(scene, 20);
    // The 20 steps before this must not count. Half a second is 30 steps, reached by the 29 and 1
    // further down; counted from construction, the wait would end after 10.
    wait.Reset();
    host->StartRoutine(AwaitKept(&wait, &done));
    Time::SetTimeScale(0.0f);
    Engine::Tick(scene, 60);  // paused: game time stands still
    EXPECT_EQ(done, 0);
    Time::SetTimeScale(1.0f);
    Engine::Tick(scene, 29);
    EXPECT_EQ(done, 0);
    Engine::Tick(scene, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(WaitTest, CachedWaitsAreSharedPerDurationAndRealOnesRunWhilePaused) {
    // Compares addresses: asking twice for one duration must give the same object, not an equal
    // one.
    EXPECT_EQ(&WaitForSecondsCache::Get(0.25f), &WaitForSecondsCache::Get(0.25f));
    EXPECT_NE(&WaitForSecondsCache::Get(0.25f), &WaitForSecondsCache::Get(0.5f));
    EXPECT_EQ(&WaitForSecondsCache::GetRealTime(0.25f), &WaitForSecondsCache::GetRealTime(0.25f));

    // One shared wait object serves several routines at once, each timed from its own await.
    int done = 0;
    Time::SetTimeScale(0.0f);
    // The first wait starts at step 0 and ends at 60, the second starts at 30 and ends at 90. A
    // start time kept in the shared object would mix them up. The time scale is 0 throughout, so
    // real time is what counts.
    host->StartRoutine(AwaitCached(WaitForSecondsCache::WAIT_REAL_ONE, &done));
    Engine::Tick(scene, 30);
    host->StartRoutine(AwaitCached(WaitForSecondsCache::WAIT_REAL_ONE, &done));
    Engine::Tick(scene, 30);
    EXPECT_EQ(done, 1);
    Engine::Tick(scene, 30);
    EXPECT_EQ(done, 2);
}

// ---- single instances ----

struct Manager : Singleton<Manager> {};
// SceneAssistant learns of its instances through these two calls, which the derived type makes in
// its own constructor and destructor.
struct Assistant : SceneAssistant<Assistant> {
    Assistant() { Created(this); }
    ~Assistant() override { Destroyed(this); }
};

TEST(SingletonTest, FindsAnActiveObjectFirstThenAnInactiveOneAndForgetsADestroyedOne) {
    Scene scene("singletons");
    GameObject* hidden = scene.CreateGameObject("hidden");
    // Comes before AddComponent on purpose: on an active object the component would wake at once
    // and become the instance.
    hidden->SetActive(false);
    Manager* inactive = hidden->AddComponent<Manager>();  // never woken: not remembered
    GameObject* root = scene.CreateGameObject("root");
    Manager* nested = scene.CreateGameObject("child", &root->transform())->AddComponent<Manager>();
    // The nested one woke first and is the instance.
    EXPECT_TRUE(Manager::HasInstance());
    EXPECT_EQ(Manager::Instance(), nested);

    GameObject::Destroy(&nested->gameObject());
    // Destroy takes effect when the pending objects are flushed, and nested must not be used after
    // this.
    scene.FlushDestroyed();
    // HasInstance reports what is remembered and does not search. Instance does search, which is
    // why the next check still finds the inactive one.
    EXPECT_FALSE(Manager::HasInstance());
    // No active one left: the first under the roots, active or not.
    EXPECT_EQ(Manager::Instance(), inactive);
    GameObject::Destroy(hidden);
    scene.FlushDestroyed();
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST(SceneAssistantTest, MainIsTheMostRecentlyCreated) {
    Scene scene("assistants");
    Assistant* first = scene.CreateGameObject("a")->AddComponent<Assistant>();
    Assistant* second = scene.CreateGameObject("b")->AddComponent<Assistant>();
    EXPECT_EQ(Assistant::main, second);
    GameObject::Destroy(&first->gameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(Assistant::main, second);  // destroying another one leaves main alone
    GameObject::Destroy(&second->gameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(Assistant::main, nullptr);
}

}  // namespace
}  // namespace mf
