/*
 * Checks the life of pooled content, from JSON templates to live instances and back. The registry
 * takes parsed templates, and Emit makes an instance or reuses a killed one, enters it in the
 * static live list and in the query lists its template names, and tells their listeners. Kill
 * undoes this and returns the object to the pool. Since the lists are static and outlive a scene,
 * InitAll must run before use and KillEverything after it. The last test checks how Validate
 * reports faulty template files.
 */
#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

#include "core/ContentPoolable.h"
#include "core/CoreComponents.h"
#include "core/ILiveContentPoolable.h"
#include "core/Item.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/JsonReader.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace mf {
namespace {

// Five templates, chosen for their differences: one with a lifetime, two in query lists that
// overlap in AllCharacter, one whose lifetime is 0, and one with no Item at all. The expected
// counts and orders below depend on this list.
constexpr const char* kTemplates = R"({"templates": [
  {"name": "Fx_Merge", "components": [
      {"type": "Item", "id": "Fx_Merge", "autoKill": true, "liveTime": 0.5}]},
  {"name": "Enemy", "components": [
      {"type": "Item", "id": "MonsterDanhGan1", "isQuery": true,
       "queryIndexs": ["AllEnemy", "AllCharacter"]}]},
  {"name": "Hero", "components": [
      {"type": "Item", "id": "Danh_Gan_1", "isQuery": true,
       "queryIndexs": ["Player", "AllCharacter"]}]},
  {"name": "Forever", "components": [
      {"type": "Item", "id": "Fx_Die", "autoKill": true, "liveTime": 0}]},
  {"name": "Backdrop", "components": []}
]})";

// Captures what the registry logs.
class LogCapture {
public:
    // Swaps the default logger for one that writes into stream_, and keeps the old one for the
    // destructor.
    LogCapture() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    }
    // The old logger is back before the members are destroyed, so nothing logs through the default
    // logger into a stream that is gone.
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    std::string text() const { return stream_.str(); }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

// Builds a scene with one registry for each test. The registry pointer does not own anything; the
// component belongs to the scene.
class ContentTest : public ::testing::Test {
protected:
    // Runs once before the suite's tests; the component types must be known before a template can
    // name them.
    static void SetUpTestSuite() { RegisterCoreComponents(ComponentRegistry::global()); }

    // The clock and the static lists are reset first, so nothing from an earlier test is counted.
    // Templates are added before Initialize, which makes the registry ready to emit.
    void SetUp() override {
        Time::Reset();
        ILiveContentPoolable::InitAll();
        registry = scene.CreateGameObject("Registry")->AddComponent<ContentPoolable>();
        registry->AddTemplates(JsonReader::Parse(kTemplates, "Content/test.json"));
        registry->Initialize();
    }
    // Runs while the scene member still exists, so the lists are emptied before their objects are
    // destroyed.
    void TearDown() override { ILiveContentPoolable::KillEverything(); }

    Item* Emit(ItemID id) { return ContentPoolable::Emit(id); }

    Scene scene{"test"};
    ContentPoolable* registry = nullptr;
};

TEST_F(ContentTest, EmitByIdMakesALiveNamedInstanceOfTheTemplate) {
    Item* fx = Emit(ItemID::Fx_Merge);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->id, ItemID::Fx_Merge);
    EXPECT_EQ(fx->gameObject().name(), "Fx_Merge");
    EXPECT_TRUE(fx->gameObject().activeInHierarchy());
    // An instance keeps a link to its template. That link is what lets an emission from an
    // instance find the template below.
    EXPECT_EQ(fx->original, ContentPoolable::GetTemplate<ILiveContent>("Fx_Merge"));
    EXPECT_EQ(ILiveContent::all, std::vector<ILiveContent*>{fx});

    // Emitting from an instance makes another instance of the same template.
    Item* second = Content::Emit<Item>(fx);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, fx);
    EXPECT_EQ(second->gameObject().name(), "Fx_Merge");
    EXPECT_EQ(second->original, fx->original);
    EXPECT_EQ(ILiveContent::all.size(), 2u);
}

TEST_F(ContentTest, KilledInstancesAreReusedByTheNextEmission) {
    // An id without a template looks up as null, here without any emission.
    GameObject* tmpl = ContentPoolable::GetTemplate(ItemID::Enemy_Cung);
    EXPECT_EQ(tmpl, nullptr);
    tmpl = ContentPoolable::GetTemplate(ItemID::MonsterDanhGan1);
    ASSERT_NE(tmpl, nullptr);

    Item* a = Emit(ItemID::MonsterDanhGan1);
    Item* b = Emit(ItemID::MonsterDanhGan1);
    a->Kill();
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_TRUE(a->InPool());
    EXPECT_EQ(registry->PooledCount(tmpl), 1u);
    // Only b is left in the live list; a waits in the pool as an inactive object.
    EXPECT_EQ(ILiveContent::all, std::vector<ILiveContent*>{b});
    a->Kill();  // a second kill of a pooled object changes nothing
    EXPECT_EQ(registry->PooledCount(tmpl), 1u);

    Item* c = Emit(ItemID::MonsterDanhGan1);
    // The same pointer comes back, so old pointers to a killed instance refer to its next use.
    EXPECT_EQ(c, a);
    EXPECT_TRUE(c->gameObject().activeSelf());
    EXPECT_EQ(registry->PooledCount(tmpl), 0u);
    // The reused instance joins the end of the live list, although it stood first in its earlier
    // use. The order is that of emission.
    EXPECT_EQ(ILiveContent::all, (std::vector<ILiveContent*>{b, c}));
}

// An id no template has must not fall back to another template (the registry's first Item would
// then stand on the board as the wrong unit): it is logged as an error and gives nothing.
TEST_F(ContentTest, EmitWithAnIdNoTemplateHasLogsAndMakesNothing) {
    LogCapture log;
    // Comparing the object count before and after shows that a failed emission leaves no half-made
    // object in the scene.
    const std::size_t objects = scene.allObjects().size();
    EXPECT_EQ(Emit(ItemID::Boss_meo_3), nullptr);
    EXPECT_EQ(ContentPoolable::Emit<Item>(ItemID::Boss_meo_3), nullptr);
    EXPECT_NE(log.text().find("[error]"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("Boss_meo_3"), std::string::npos) << log.text();
    EXPECT_TRUE(ILiveContent::all.empty());
    EXPECT_EQ(scene.allObjects().size(), objects);
}

TEST_F(ContentTest, WrongNamesAndForeignReferencesFailWithTheirMessages) {
    LogCapture log;
    EXPECT_EQ(Content::Emit("Nobody"), nullptr);
    EXPECT_NE(
        log.text().find("This is a wrong name. Content manager dosn't contain anything like this."),
        std::string::npos);
    // This Item was made directly in the scene, so it is neither a template nor an instance of
    // one, and Emit has nothing to copy from.
    Item* foreign = scene.CreateGameObject("Foreign")->AddComponent<Item>();
    EXPECT_EQ(Content::Emit<Item>(foreign), nullptr);
    EXPECT_NE(log.text().find("This is a wrong reference. Use only original references from "
                              "Content manager or instances which was created by original "
                              "reference."),
              std::string::npos);
    EXPECT_EQ(Content::GetItem("Nobody"), nullptr);
    EXPECT_EQ(Content::GetTemplate("Nobody"), nullptr);
    EXPECT_TRUE(ILiveContent::all.empty());
}

TEST_F(ContentTest, TemplateLookups) {
    EXPECT_EQ(Content::GetTemplate("Backdrop")->name(), "Backdrop");
    // The template exists but has no Item component, so the typed lookup gives null where the
    // untyped one succeeds.
    EXPECT_EQ(Content::GetTemplate<Item>("Backdrop"), nullptr);
    auto heroes = Content::GetTemplateList<Item>([](const Item& i) { return i.isQuery; });
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_EQ(heroes[0]->id, ItemID::MonsterDanhGan1);  // registry order
    // Four of the five templates carry an Item; Backdrop is left out.
    EXPECT_EQ(Content::GetTemplateList<Item>().size(), 4u);
    EXPECT_EQ(Content::GetTemplate<Item>([](const Item& i) { return i.id == ItemID::Danh_Gan_1; })
                  ->gameObject()
                  .name(),
              "Hero");

    // GetItem makes an instance that stays out of the live list.
    GameObject* loose = Content::GetItem("Hero", Vec3(1, 2, 0));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->transform().position(), Vec3(1, 2, 0));
    EXPECT_TRUE(ILiveContent::all.empty());
    // Index 2 is the Player list, where an emitted Hero would have been entered.
    EXPECT_TRUE(ILiveContentPoolable::queryContent[2].empty());
}

TEST_F(ContentTest, QueryListsAndTheirChangeEvents) {
    int changes[4] = {};
    // The number q serves as both the QueryID and the index of its counter. The counter's address
    // is the listener's key, which the removal further down needs. q is captured by value because
    // the loop variable changes.
    for (int q = 0; q < 4; ++q)
        ILiveContentPoolable::AddListener(static_cast<QueryID>(q), &changes[q],
                                          [&changes, q] { ++changes[q]; });
    Item* enemy = Emit(ItemID::MonsterDanhGan1);
    Item* hero = Emit(ItemID::Danh_Gan_1);
    EXPECT_EQ(changes[0], 1);  // AllEnemy
    EXPECT_EQ(changes[1], 0);  // Enemy
    EXPECT_EQ(changes[2], 1);  // Player
    EXPECT_EQ(changes[3], 2);  // AllCharacter

    // The lists are joined in the order asked for, and duplicates stay: the enemy is in both lists
    // and appears twice.
    auto both = ILiveContentPoolable::GetAll<Item>({QueryID::AllEnemy, QueryID::AllCharacter});
    EXPECT_EQ(both, (std::vector<Item*>{enemy, enemy, hero}));
    std::vector<Item*> players;
    for (Item* i : ILiveContentPoolable::GetAll<Item>(QueryID::Player)) players.push_back(i);
    EXPECT_EQ(players, std::vector<Item*>{hero});

    // A kill reports a change once to each list the instance leaves, so AllEnemy goes from 1 to 2
    // and AllCharacter from 2 to 3, while Player stays.
    enemy->Kill();
    EXPECT_EQ(changes[0], 2);
    EXPECT_EQ(changes[3], 3);
    EXPECT_EQ(changes[2], 1);
    EXPECT_TRUE(ILiveContentPoolable::queryContent[0].empty());
    EXPECT_EQ(ILiveContentPoolable::queryContent[3], std::vector<ILiveContentPoolable*>{hero});

    // Only the AllCharacter listener goes. The hero's kill still reaches Player, which rises from
    // 1 to 2.
    ILiveContentPoolable::RemoveListener(QueryID::AllCharacter, &changes[3]);
    hero->Kill();
    EXPECT_EQ(changes[3], 3);
    EXPECT_EQ(changes[2], 2);
}

// Waits before it counts, so starting it adds nothing and each engine step after that adds one.
// The counter must outlive the routine, which keeps only the pointer.
Routine Ticking(int* ticks) {
    for (;;) {
        co_await NextFrame();
        ++*ticks;
    }
}

TEST_F(ContentTest, AKilledInstanceLosesItsRoutinesAndComesBackWithoutThem) {
    Item* hero = Emit(ItemID::Danh_Gan_1);
    int ticks[3] = {};
    for (int& t : ticks) hero->StartRoutine(Ticking(&t));
    Engine::Tick(scene, 2);
    // Three routines over two steps give 6.
    EXPECT_EQ(ticks[0] + ticks[1] + ticks[2], 6);
    hero->Kill();
    EXPECT_EQ(hero->runningRoutineCount(), 0u);
    // The pool returns the same object, so this is the case where leftover routines would go on.
    // Had the three survived, the next three steps would make the sum 15.
    ASSERT_EQ(Emit(ItemID::Danh_Gan_1), hero);
    Engine::Tick(scene, 3);
    EXPECT_EQ(ticks[0] + ticks[1] + ticks[2], 6);
}

TEST_F(ContentTest, AutoKillOnceAfterItsLifetimeAndNeverWithLifetimeZero) {
    Item* fx = Emit(ItemID::Fx_Merge);
    Item* forever = Emit(ItemID::Fx_Die);
    // The lifetime of 0.5 s is 30 steps: the effect is still live after 29 and gone after 31. The
    // step on which it ends is left open to allow for rounding.
    Engine::Tick(scene, 29);  // 0.483 s
    EXPECT_TRUE(fx->IsLive());
    Engine::Tick(scene, 2);
    EXPECT_FALSE(fx->IsLive());
    EXPECT_TRUE(fx->InPool());

    // Killed early and emitted again: the first use's lifetime must not cut the second short.
    Item* again = Emit(ItemID::Fx_Merge);
    ASSERT_EQ(again, fx);
    // The second use runs 20 steps and is killed early, with 10 steps of its lifetime left.
    Engine::Tick(scene, 20);
    again->Kill();
    Item* third = Emit(ItemID::Fx_Merge);
    ASSERT_EQ(third, fx);
    // 35 steps have passed since the second emission but only 15 since the third, so a timer left
    // from the second use would show here.
    Engine::Tick(scene, 15);  // past the second use's deadline, not the third's
    EXPECT_TRUE(third->IsLive());
    // The third use is now 31 steps old, past its own 30.
    Engine::Tick(scene, 16);
    EXPECT_FALSE(third->IsLive());

    // Ten more seconds; a lifetime of 0 means no limit, even with autoKill set.
    Engine::Tick(scene, 600);
    EXPECT_TRUE(forever->IsLive());
}

TEST_F(ContentTest, SpawnAndDespawnListenersAreOneShotPerUse) {
    Item* hero = Emit(ItemID::Danh_Gan_1);
    int spawned = 0, despawned = 0;
    // The hero is already live, so this listener has missed the current spawn and waits for the
    // next one.
    hero->OnSpawnEvent.AddListener(&spawned, [&] { ++spawned; });  // added while live
    hero->OnDespawnEvent.AddListener(&despawned, [&] { ++despawned; });
    hero->Kill();
    EXPECT_EQ(despawned, 1);
    EXPECT_EQ(spawned, 0);
    ASSERT_EQ(Emit(ItemID::Danh_Gan_1), hero);  // the next emission from the pool
    EXPECT_EQ(spawned, 1);
    // The second kill and the third emission leave both counts at 1, because each listener was
    // dropped after its first call.
    hero->Kill();
    Emit(ItemID::Danh_Gan_1);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(despawned, 1);
}

TEST_F(ContentTest, KillEverythingEmptiesEveryListAndDropsChangeListeners) {
    int changes = 0;
    ILiveContentPoolable::AddListener(QueryID::AllCharacter, &changes, [&] { ++changes; });
    Emit(ItemID::MonsterDanhGan1);
    Emit(ItemID::Danh_Gan_1);
    Emit(ItemID::Fx_Die);
    // Three emissions but two changes: Fx_Die names no query lists.
    ASSERT_EQ(changes, 2);
    ILiveContentPoolable::KillEverything();
    // The count stays at 2 although both units were removed, so clearing everything does not
    // notify this listener.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(ILiveContent::all.empty());
    for (const auto& list : ILiveContentPoolable::queryContent) EXPECT_TRUE(list.empty());
    // Adding a listener before the next InitAll is harmless (it is dropped by InitAll).
    ILiveContentPoolable::AddListener(QueryID::Player, &changes, [&] { ++changes; });
    // InitAll drops the listener added just above. The hero emitted next does enter the Player
    // list, yet the count does not move.
    ILiveContentPoolable::InitAll();
    Emit(ItemID::Danh_Gan_1);
    EXPECT_EQ(changes, 2);
}

TEST_F(ContentTest, DestroyedInstancesLeaveEveryList) {
    Item* enemy = Emit(ItemID::MonsterDanhGan1);
    Item* fx = Emit(ItemID::Fx_Merge);
    // Covers both ways out: through the instance's own DestroyObj, and through the engine
    // directly, where the registry is not asked.
    enemy->DestroyObj();
    GameObject::Destroy(&fx->gameObject());  // destroyed behind the registry's back
    // Destruction is put off until the flush, so the lists are checked only after it.
    scene.FlushDestroyed();
    EXPECT_TRUE(ILiveContent::all.empty());
    EXPECT_TRUE(ILiveContentPoolable::queryContent[0].empty());
    // 40 steps go past the effect's 30, the time when a leftover timer would touch the destroyed
    // object.
    Engine::Tick(scene, 40);  // the destroyed effect's lifetime must not fire
    // The pool must not hand out the destroyed enemy; a working instance has to come back, and it
    // is the only live one.
    Item* next = Emit(ItemID::MonsterDanhGan1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(ILiveContent::all.size(), 1u);
}

TEST(ContentValidate, NamesTheFileThePathAndTheReason) {
    // This test does not use the fixture, so it registers the component types itself. The
    // fixture's suite may have done so already in the same process, so a repeated call has to be
    // accepted.
    RegisterCoreComponents(ComponentRegistry::global());
    struct Case {
        const char* json;
        const char* path;
        const char* reason;
    } cases[] = {
        {R"({"templates": [{"name": "A"}, {"name": "A"}]})", "/templates/1/name",
         "already used at Content/bad.json#/templates/0"},
        {R"({"templates": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/templates/0/components/0/type", "Nope"},
        {R"({"templates": [{"name": "A", "components": [{"type": "Item", "id": "Danh_Gan_11"}]}]})",
         "/templates/0/components/0/id", "unknown ItemID \"Danh_Gan_11\""},
        {R"({"templates": [{"name": "A", "components": [{"type": "Item", "id": "Gold"}]},
                          {"name": "B", "components": [{"type": "Item", "id": "Gold"}]}]})",
         "/templates/1", "ItemID Gold already belongs to the template \"A\""},
        {R"({"templates": [{"name": "A", "components": [{"type": "Item", "liveTime": -1}]}]})",
         "/templates/0/components/0/liveTime", "negative"},
        {R"({"templates": [{"name": "A", "components": [
              {"type": "Item", "queryIndexs": ["Players"]}]}]})",
         "/templates/0/components/0/queryIndexs/0", "Players"},
        {R"({"templets": []})", "/templets", "templets"},
    };
    // Each case holds exactly one mistake, and the count of one error makes sure it is not
    // reported twice or joined by others. The path points to the offending value inside the JSON,
    // such as /templates/1/name for the second use of a name.
    for (const Case& c : cases) {
        auto errors = Content::Validate({JsonReader::Parse(c.json, "Content/bad.json")});
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_EQ(errors[0].file(), "Content/bad.json");
        EXPECT_EQ(errors[0].path(), c.path) << errors[0].what();
        // The reason is searched for a fragment only, so its wording may change around the part
        // that matters.
        EXPECT_NE(errors[0].reason().find(c.reason), std::string::npos) << errors[0].what();
    }
    // The templates used by the other tests must give no errors, which guards against a check that
    // rejects valid content.
    EXPECT_TRUE(Content::Validate({JsonReader::Parse(kTemplates, "Content/test.json")}).empty());
    // Templates whose Item has no id do not clash.
    EXPECT_TRUE(Content::Validate({JsonReader::Parse(R"({"templates": [
        {"name": "CellA", "components": [{"type": "Item"}]},
        {"name": "CellB", "components": [{"type": "Item", "id": "None"}]}]})",
                                                     "Content/cells.json")})
                    .empty());
}

}  // namespace
}  // namespace mf
