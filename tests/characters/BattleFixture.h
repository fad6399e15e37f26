// Small definitions, templates and a fixed stat context for the battle tests: every unit has
// round numbers (1 s attack clips with the strike at 0.5 s) so timings read off directly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/AnimInfo.h"
#include "characters/BaseCharacterController.h"
#include "characters/BattleWorld.h"
#include "characters/CardSkillLauncher.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataContext.h"
#include "characters/CharacterDataManager.h"
#include "characters/CharacterTemplates.h"
#include "characters/MainCharacter.h"
#include "core/CollectionUtil.h"
#include "core/GameEvent.h"
#include "core/ItemType.h"

namespace mf::test {

// Neutral answers for the stat rules: normal mode at level 0, no map, no bonus, no hero progress
// and nothing owned. Nothing from a player's save then shifts the numbers given in Def.
class FixedContext : public CharacterDataContext {
public:
    bool IsPlayChallengeMode() const override { return false; }
    int PlayingLevel() const override { return 0; }
    int PlayingLevelChallenge() const override { return 0; }
    bool AnyMapUnlocked() const override { return false; }
    ItemID UsingMap() const override { return ItemID::None; }
    float MapHpInc(ItemID) const override { return 0; }
    float MapDmgInc(ItemID) const override { return 0; }
    // Null, not an empty list: there is no unit list for any level here.
    const std::vector<ItemID>* LevelUnits(int) const override { return nullptr; }
    const std::vector<ItemID>* ChallengeLevelUnits(int) const override { return nullptr; }
    const std::vector<ItemID>* PlayerQuanIDs(int) const override { return nullptr; }
    std::optional<HeroProgress> PlayerHero(ItemID) const override { return std::nullopt; }
    std::int64_t OwnedAmount(ItemID) const override { return 0; }
};

// Builds one clip from its unscaled times. An event of 0 puts the strike at the very start, and
// the reach is 1 unless given.
inline AnimData Variant(AnimID id, float length, float event = 0, float range = 1,
                        AnimDirection dir = AnimDirection::Len) {
    AnimData a;
    a.id = id;
    a.direction = dir;
    a.animLength = length;
    a.animEventNormal = event;
    a.attackRange = range;
    // Must come after the length and event are set, because it derives duration and animEvent from
    // them.
    a.SetTimeScale(1);
    return a;
}

// Sets the id on the group only. Variants keep the id they were built with, since Validate is not
// run here, so callers pass the same id to both.
inline AnimInfo Info(AnimID id, std::vector<AnimData> v) {
    AnimInfo i;
    i.id = id;
    i.animDatas = std::move(v);
    return i;
}

// A unit with hp, attack and reach; 1 s attack clip striking at 0.5 s, 0.5 s idle, 0.5 s hit,
// 1 s death, 1 s victory, and 1 s skill and ultimate clips striking at 0.5 s.
inline CharacterData Def(ItemID id, int hp, int atk, float range, ItemID bullet = ItemID::Arrow) {
    CharacterData d;
    d.id = id;
    d.baseHP = hp;
    d.baseAtk = atk;
    // The current hit points are set beside baseHP, so a definition can be read directly without
    // creating an instance first.
    d.hp.SetValue(hp);
    d.bulletID = bullet;
    d.ultimateBullet = ItemID::Boss1_Bullet;
    d.animInfos = {
        Info(AnimID::Idle, {Variant(AnimID::Idle, 0.5f), Variant(AnimID::Idle, 0.5f)}),
        Info(AnimID::Attack, {Variant(AnimID::Attack, 1.f, 0.5f, range)}),
        Info(AnimID::Run, {Variant(AnimID::Run, 0.5f)}),
        Info(AnimID::Hit, {Variant(AnimID::Hit, 0.5f)}),
        Info(AnimID::Die, {Variant(AnimID::Die, 1.f)}),
        Info(AnimID::Victory, {Variant(AnimID::Victory, 1.f)}),
        Info(AnimID::Skill, {Variant(AnimID::Skill, 1.f, 0.5f)}),
        Info(AnimID::Ultimate, {Variant(AnimID::Ultimate, 1.f, 0.5f)}),
    };
    return d;
}

// Behaviour for the spawned units, parsed by SetUp. A unit either names a kind, which supplies a
// shared task list, or lists its own tasks, as the lettered units with special attacks do. Units
// of kind "idle" have no move or attack task, which makes them still targets. A unit spawned by a
// test needs an entry here as well as a definition in SetUp.
inline const char* kTemplates = R"({
 "triggers": [{"type": "CharacterHitTask", "loop": false}, {"type": "CharacterDieTask", "loop": false},
              {"type": "CharacterEndGameTask", "loop": false},
              {"type": "CharacterStunTask", "loop": false, "duration": 3}],
 "kinds": {
   "melee": [{"type": "CharacterMoveTask", "moveSpeed": 3}, {"type": "CharacterAttackTask"},
             {"type": "CharacterIdleTask"}],
   "ranged": [{"type": "CharacterMoveTask"}, {"type": "CharacterAttackTask"}, {"type": "CharacterIdleTask"}],
   "idle": [{"type": "CharacterIdleTask"}]
 },
 "units": {
   "Danh_Gan_1": {"kind": "melee"}, "Danh_Gan_2": {"kind": "melee"}, "Danh_Gan_3": {"kind": "idle"},
   "Danh_Xa_1": {"kind": "ranged"}, "Danh_Xa_2": {"kind": "idle"},
   "I": {"tasks": [{"type": "I_AttackTask"}]}, "J": {"tasks": [{"type": "JokerAttackTask"}]},
   "L": {"tasks": [{"type": "LAttackTask"}]}, "V": {"tasks": [{"type": "V_AttackTask"}]},
   "W": {"tasks": [{"type": "W_AttackTask"}]}, "U": {"kind": "ranged"},
   "A": {"tasks": [{"type": "ThorAttackTask"}]},
   "MonsterDanhGan1": {"kind": "idle"}, "MonsterDanhXa1": {"kind": "idle"}
 },
 "projectiles": {"Arrow": {"speed": 10}, "W_Bullet": {"speed": 10}, "I_Bullet": {"speed": 1}}
})";

// Installs the definitions and templates; every test starts from a fresh world and seed.
class BattleTest : public ::testing::Test {
protected:
    // Installs the globals in order of need: stat context, definitions, templates, then the world
    // that units are spawned into.
    void SetUp() override {
        // A fixed seed makes random choices repeat from run to run, whichever tests ran before.
        CollectionUtil::Seed(7);
        CharacterDataContext::Install(std::make_shared<FixedContext>());
        auto m = std::make_unique<CharacterDataManager>();
        m->meelesMergerOrder = {Def(ItemID::Danh_Gan_1, 100, 10, 1.2f),
                                Def(ItemID::Danh_Gan_2, 100, 10, 1.2f),
                                Def(ItemID::Danh_Gan_3, 100, 10, 1.2f)};
        m->rangesMergerOrder = {Def(ItemID::Danh_Xa_1, 100, 10, 20.f),
                                Def(ItemID::Danh_Xa_2, 100, 10, 20.f)};
        // A reach of 20 lets these units hit from far across the field without walking. Those with
        // no bullet named fire Def's default, Arrow.
        m->lexariRange = {Def(ItemID::I, 100, 30, 20.f, ItemID::I_Bullet),
                          Def(ItemID::J, 100, 30, 20.f),
                          Def(ItemID::L, 100, 30, 20.f),
                          Def(ItemID::V, 100, 30, 20.f, ItemID::LaserBullet),
                          Def(ItemID::W, 100, 30, 20.f, ItemID::W_Bullet),
                          Def(ItemID::U, 100, 30, 20.f)};
        m->lexariMelee = {Def(ItemID::A, 100, 10, 20.f)};
        m->monsterMelee = {Def(ItemID::MonsterDanhGan1, 100, 10, 1.2f)};
        m->monsterRange = {Def(ItemID::MonsterDanhXa1, 100, 10, 20.f)};
        CharacterDataManager::SetInstance(std::move(m));
        std::vector<std::string> errors;
        CharacterTemplates::SetInstance(
            CharacterTemplates::FromJson(nlohmann::json::parse(kTemplates), "test", errors));
        // A template error ends SetUp before the world exists. GoogleTest then skips the test body
        // but still calls TearDown, where resetting the empty pointer does nothing.
        ASSERT_TRUE(errors.empty()) << errors.front();
        // The settings are shared by all tests, so values changed by an earlier one are put back
        // to their defaults.
        CardSkillLauncher::Settings() = CardSkillSettings{};
        world = std::make_unique<BattleWorld>();
        BattleWorld::SetCurrent(world.get());
    }
    // Undoes SetUp in reverse: the world goes first, while the templates, definitions and context
    // behind its units are still installed. Clearing the delegates keeps listeners of a finished
    // test, which may capture its locals, from being called in the next.
    void TearDown() override {
        world.reset();
        BattleWorld::SetCurrent(nullptr);
        GameEvent::ClearDelegates();
        CharacterTemplates::SetInstance(nullptr);
        CharacterDataManager::SetInstance(nullptr);
        CharacterDataContext::Install(nullptr);
    }

    // The world owns the unit, so the returned pointer is valid no longer than the world is.
    MainCharacter* Spawn(ItemID id, CharacterSide side, BattleVec3 pos) {
        return CharacterTemplates::Spawn(*world, id, side, pos);
    }
    static BaseCharacterController* Ctl(MainCharacter* c) {
        return c->GetModule<BaseCharacterController>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world->Step();
    }
    // Converts at 60 steps a second, rounded to the nearest step: 0.99 s is 59.4, so 59 steps run.
    // A time under 1/120 s runs none.
    void Seconds(float s) { Steps(static_cast<int>(s * 60.f + 0.5f)); }
    // Raises the start event only. No time passes until Steps or Seconds is called.
    void StartBattle() { GameEvent::OnStartGame.Invoke(); }

    std::unique_ptr<BattleWorld> world;
};

// The flying things of type T still alive in the world.
template <class T>
int LiveCount(BattleWorld& w) {
    int n = 0;
    // Each match adds 1, as the condition is a bool. The alive test is needed because a spent
    // projectile can still be in the list, and the cast also counts types derived from T.
    for (const auto& p : w.Projectiles()) n += p->alive && dynamic_cast<T*>(p.get()) != nullptr;
    return n;
}

}  // namespace mf::test
