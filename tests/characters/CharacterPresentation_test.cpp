// What a battle character shows: its animation module (facing, depth, skins, clips, effects,
// events, the pre-battle idle), its health bar, its damage numbers and pooled effects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/BattleWorld.h"
#include "characters/CharacterAnim.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataFixedContext.h"
#include "characters/CharacterHpBar.h"
#include "characters/DmgItem.h"
#include "characters/FxItemPool.h"
#include "characters/MainCharacter.h"
#include "core/CollectionUtil.h"
#include "core/GameEvent.h"
#include "core/NumberUtils.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonJson.h"

namespace mf {
namespace {

// Three skins (the battle picks "normal", or "noel" in the Noel theme), a belly and a hand.
const char* kSkeleton = R"({
  "name": "presentation",
  "bones": [{"name": "root"}, {"name": "belly", "parent": "root", "x": 0, "y": 0.6},
            {"name": "hand", "parent": "belly", "x": 0.5, "y": 0.2}],
  "slots": [{"name": "body", "bone": "belly", "attachment": "torso"}],
  "skins": [{"name": "default", "attachments": {"body": {"torso": {"shape": "circle", "radius": 0.3}}}},
            {"name": "normal", "attachments": {}}, {"name": "noel", "attachments": {}}],
  "events": [{"name": "hit"}, {"name": "throw"}, {"name": "refill"}],
  "animations": [
    {"name": "idle_a", "duration": 0.5}, {"name": "idle_b", "duration": 1.0},
    {"name": "attack", "duration": 1.0, "events": [{"time": 0.4, "name": "hit"},
      {"time": 0.4, "name": "throw"}, {"time": 0.9, "name": "refill"}]}
  ]
})";

// The event is a fraction of the clip's length, not seconds: 0.4 on a 1 s clip falls at 0.4 s at
// normal speed and at 0.8 s at half speed. The time scale is set last, once the length and event
// that the timing depends on are in place. The id stays unset here.
AnimData Clip(const char* name, float length, float event = 0,
              AnimDirection dir = AnimDirection::Len) {
    AnimData a;
    a.anim = name;
    a.animLength = length;
    a.animEventNormal = event;
    a.direction = dir;
    a.SetTimeScale(1);
    return a;
}

// The order of the variants matters to the tests: the second Idle variant is the special idle, and
// the attack test takes the Len variant by its index, 1.
AnimInfo Info(AnimID id, std::vector<AnimData> v) {
    AnimInfo i;
    i.id = id;
    i.animDatas = std::move(v);
    return i;
}

// Holds what the characters point to but don't own: the definition, the world and the two pools.
// The characters of a test share one def, so a change to it shows in those made or set up
// afterwards.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        CollectionUtil::Seed(11);
        CharacterDataContext::Install(std::make_shared<CharacterDataFixedContext>());
        SkeletonCache::Put("Test/presentation", SkeletonJson::ParseText(kSkeleton, "test.json"));
        world.effects = &fx;
        world.hpBars = &bars;
        def.id = ItemID::Danh_Gan_1;
        def.baseHP = 200;
        def.baseAtk = 20;
        def.spineData.skeletonDataAsset = "Test/presentation";
        def.spineData.skins = {"default", "normal", "noel"};
        // The belly alone gets an entry by BoneID. The hand is in the skeleton but not here, so it
        // is reached by name, and BoneID::TayTrai finds no entry, which the bone test relies on.
        BoneData belly;
        belly.id = BoneID::Bung;
        belly.name = "belly";
        def.spineData.boneDatas = {belly};
        def.animInfos = {
            Info(AnimID::Idle, {Clip("idle_a", 0.5f), Clip("idle_b", 1.0f)}),
            Info(AnimID::Attack, {Clip("attack", 1.0f, 0.4f, AnimDirection::Xuong),
                                  Clip("attack", 1.0f, 0.4f, AnimDirection::Len)}),
        };
    }
    // The characters go first, while the world, the pools and the data context they were set up
    // with still exist. The context and the skeleton cache are global, so both are emptied for the
    // next test.
    void TearDown() override {
        characters.clear();
        CharacterDataContext::Install(nullptr);
        SkeletonCache::Clear();
    }

    // A character of def with an animation module and a health bar, set up as the battle does.
    MainCharacter& Make(CharacterSide side, BattleVec3 pos) {
        auto c = std::make_unique<MainCharacter>();
        c->alive = true;
        c->characterSide = side;
        c->position = pos;
        c->dataSave = &def;
        c->world = &world;
        c->modules.push_back(std::make_unique<CharacterAnim>());
        c->modules.push_back(std::make_unique<CharacterHpBar>());
        // Setup comes last because it depends on what is filled in above: side and position give
        // the sorting order, the definition gives the skin and hit points, and the modules must
        // already be listed to get their skeleton and bar.
        c->Setup(def.id, AnimID::Idle);
        // Moving the pointer doesn't move the character, so references from earlier Make() calls
        // stay valid when the vector grows.
        characters.push_back(std::move(c));
        return *characters.back();
    }
    static CharacterAnim& Anim(MainCharacter& c) { return *c.GetModule<CharacterAnim>(); }
    static CharacterHpBar& Bar(MainCharacter& c) { return *c.GetModule<CharacterHpBar>(); }

    CharacterData def;
    BattleWorld world;
    FxItemPool fx;
    CharacterHpBarPool bars;
    std::vector<std::unique_ptr<MainCharacter>> characters;
};

TEST_F(PresentationTest, OnlyFacingRightLeavesTheSkeletonUnflipped) {
    MainCharacter& c = Make(CharacterSide::Player, {0, 0});
    CharacterAnim& a = Anim(c);
    ASSERT_NE(a.skeleton, nullptr);
    for (Direction d :
         {Direction::Left, Direction::Len, Direction::Xuong, Direction::Both, Direction::Right}) {
        a.SetDirection(d);
        EXPECT_EQ(a.GetDirection(), d);
        EXPECT_EQ(a.skeleton->FlipX(), d != Direction::Right) << int(d);
    }
}

TEST_F(PresentationTest, SetupPutsPlayerUnitsInFrontAndPicksTheSkinOfTheTheme) {
    MainCharacter& mine = Make(CharacterSide::Player, {0, 2});
    MainCharacter& theirs = Make(CharacterSide::Enemy, {0, 6});
    // The player values fit 200 - 10 * y: y = 2 gives 180, and 2.95 below gives 170.5, cut to 170.
    // The enemy's 940 at y = 6 fits the same slope from a base of 1000.
    EXPECT_EQ(mine.sortingOrder, 180);
    EXPECT_EQ(theirs.sortingOrder, 940);
    EXPECT_EQ(CharacterAnim::SetupSortingOrder(CharacterSide::Player, 2.95f), 170);  // truncated
    EXPECT_EQ(Anim(mine).skeleton->GetSkeleton().SkinName(), "normal");
    // The skin is picked in Setup, so the theme is tested on new characters. It stays Noel for the
    // four-skin case too, which leaves the number of skins as the sole reason for falling back to
    // "normal".
    world.theme = Theme::Noel;
    EXPECT_EQ(Anim(Make(CharacterSide::Player, {0, 0})).skeleton->GetSkeleton().SkinName(), "noel");
    // Only a skeleton of exactly three skins has a Noel skin.
    def.spineData.skins = {"default", "normal", "noel", "extra"};
    EXPECT_EQ(Anim(Make(CharacterSide::Player, {0, 0})).skeleton->GetSkeleton().SkinName(),
              "normal");
}

TEST_F(PresentationTest, PreBattleIdleRepeatsTheOrdinaryIdleThenTheSpecialOnceUntilTheStart) {
    MainCharacter& c = Make(CharacterSide::Player, {0, 0});
    CharacterAnim& a = Anim(c);
    ASSERT_TRUE(a.PreBattleIdleRunning());
    // Every play from now on, as runs of the same clip.
    std::vector<std::pair<std::string, int>> runs;
    int total = 0;
    // The wrapper below passes each play on to the handler saved here; otherwise counting the
    // plays would cut the skeleton off from its clips.
    auto play = c.onPlayAnim;
    c.onPlayAnim = [&](const AnimData& d, bool loop, float ts, bool fx) {
        EXPECT_FALSE(loop);
        ++total;
        if (runs.empty() || runs.back().first != d.anim) runs.push_back({d.anim, 0});
        ++runs.back().second;
        play(d, loop, ts, fx);
    };
    // 3600 frames are 60 s. The longest round is six ordinary idles of 0.5 s and one special of 1
    // s, 4 s in all, so about 15 rounds fit, far more than the six runs asked for.
    for (int frame = 0; frame < 60 * 60; ++frame) a.Update(1.0f / 60);
    ASSERT_GE(runs.size(), 6u);
    runs.pop_back();  // the last run may still be going
    // The first run is left out of the count checks: its opening play happened in Setup, before
    // the wrapper was in place, so it may show one play too few.
    for (std::size_t i = 1; i < runs.size(); ++i) {
        EXPECT_NE(runs[i].first, runs[i - 1].first);
        if (runs[i].first == "idle_b") {
            EXPECT_EQ(runs[i].second, 1);  // the special idle (the second variant): once
        } else {
            EXPECT_GE(runs[i].second, 3);
            EXPECT_LE(runs[i].second, 6);
        }
    }
    c.ChangeState(BaseCharacter::State::Start);
    EXPECT_FALSE(a.PreBattleIdleRunning());
    EXPECT_EQ(a.skeleton->State().Current(), nullptr);  // tracks cleared
    const int before = total;
    for (int frame = 0; frame < 600; ++frame) a.Update(1.0f / 60);
    EXPECT_EQ(total, before);  // nothing more after the start
}

TEST_F(PresentationTest, PlayingAVariantScalesItsTimingAndDelaysItsEffects) {
    MainCharacter& c = Make(CharacterSide::Player, {1, 1});
    CharacterAnim& a = Anim(c);
    // Starting the battle ends the pre-battle idle, which would otherwise go on starting clips of
    // its own during the attack.
    c.ChangeState(BaseCharacter::State::Start);
    auto delayed = std::make_shared<AnimEffect>();
    delayed->bone = "hand";
    delayed->delayNormal = 0.3f;
    delayed->fxItems = {ItemID::Attack_fx_1};
    auto optional = std::make_shared<AnimEffect>();
    optional->bone = "hand";
    optional->alwayPlay = false;
    optional->fxItems = {ItemID::Attack_fx_2};
    // A reference is needed, not a copy: the effects have to land in the character's data, and
    // PlayAnim writes the scaled timing back into the same variant, where the checks below read
    // it.
    AnimData& attack = c.data->GetAnimInfo(AnimID::Attack)->animDatas[1];
    attack.effects = {delayed, optional};

    a.PlayAnim(attack, false, 0.5f, false);
    EXPECT_EQ(a.currentAnimation, AnimID::Attack);
    // The 1 s clip at speed 0.5 lasts 1 / 0.5 = 2 s. The event at 0.4 of that falls at 0.8 s, and
    // the effect's delay of 0.3 becomes 0.6 s.
    EXPECT_FLOAT_EQ(attack.duration, 2.0f);
    EXPECT_FLOAT_EQ(attack.animEvent, 0.8f);
    EXPECT_FLOAT_EQ(a.skeleton->TimeScale(), 0.5f);
    EXPECT_EQ(a.skeleton->State().Current()->name, "attack");
    // The always-played effect waits 0.6 s; the optional one is skipped without effects.
    for (int i = 0; i < 35; ++i) a.Update(1.0f / 60);
    EXPECT_EQ(fx.LiveCount(), 0u);
    for (int i = 0; i < 2; ++i) a.Update(1.0f / 60);
    ASSERT_EQ(fx.LiveCount(), 1u);
    const FxItem* item = fx.Live()[0];
    EXPECT_EQ(item->id, ItemID::Attack_fx_1);
    BattleVec3 hand = a.GetBonePos("hand");
    EXPECT_FLOAT_EQ(item->position.x, hand.x);
    EXPECT_FLOAT_EQ(item->localScale.x, -1);  // not facing Right: mirrored
    EXPECT_FALSE(item->followBone);

    // With effects on, both start (the optional one at once).
    a.PlayAnim(AnimID::Attack, false, 1, 1, true);
    // One is the effect still live from the first play, the other the optional effect. The delayed
    // one of this play isn't counted yet: at speed 1 it waits 0.3 s, and no frame has run.
    EXPECT_EQ(fx.LiveCount(), 2u);
}

TEST_F(PresentationTest, VariantsByDirectionAndBonesByName) {
    MainCharacter& c = Make(CharacterSide::Enemy, {2, 3});
    CharacterAnim& a = Anim(c);
    for (int i = 0; i < 20; ++i) {
        AnimData* v = a.GetAnimData(AnimID::Attack, AnimDirection::Len, 2);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->direction, AnimDirection::Len);
        // Speed 2 halves the 1 s clip, so the lookup itself applies the time scale, before
        // anything is played.
        EXPECT_FLOAT_EQ(v->duration, 0.5f);
    }
    // No Xuong idle variant: any variant.
    EXPECT_NE(a.GetAnimData(AnimID::Idle, AnimDirection::Xuong, 1), nullptr);
    EXPECT_EQ(a.GetAnimData(AnimID::Ultimate, AnimDirection::Len, 1), nullptr);  // "Miss anim"
    // An unknown animation plays the idle.
    AnimData* played = a.PlayAnim(AnimID::Skill, true, 1, 0, false);
    ASSERT_NE(played, nullptr);
    // For a missing animation GetAnimData gives null, while PlayAnim falls back to the idle.
    // Clip() leaves the id unset, so the one read here was filled in later.
    EXPECT_EQ(played->id, AnimID::Idle);

    BattleVec3 belly = a.GetBonePos(BoneID::Bung);
    EXPECT_FLOAT_EQ(belly.x, 2);
    EXPECT_FLOAT_EQ(belly.y, 3.6f);
    // No such bone entry, or no such bone: the character's own position.
    BattleVec3 none = a.GetBonePos(BoneID::TayTrai);
    EXPECT_FLOAT_EQ(none.x, 2);
    EXPECT_FLOAT_EQ(none.y, 3);
    EXPECT_FLOAT_EQ(a.GetBonePos("tail").y, 3);
}

TEST_F(PresentationTest, ClipEventsReachTheCharacterAndTheThrowRelay) {
    MainCharacter& c = Make(CharacterSide::Player, {0, 0});
    CharacterAnim& a = Anim(c);
    c.ChangeState(BaseCharacter::State::Start);
    AnimEvent relay;
    a.animEvent = &relay;
    std::vector<std::string> names;
    int throws = 0, refills = 0;
    a.OnHandleEvent.AddListener(this, [&](std::string_view n) { names.emplace_back(n); });
    relay.OnThrow.AddListener(this, [&] { ++throws; });
    relay.OnRefill.AddListener(this, [&] { ++refills; });
    // The clip has two events at 0.4 s and one at 0.9 s. The first 0.5 s of frames crosses the
    // two, which arrive in the order the clip lists them; the next 0.5 s reaches the refill.
    a.PlayAnim(AnimID::Attack, false, 1, 0, false);
    for (int i = 0; i < 30; ++i) a.Update(1.0f / 60);  // 0.5 s
    EXPECT_EQ(names, (std::vector<std::string>{"hit", "throw"}));
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(refills, 0);
    for (int i = 0; i < 30; ++i) a.Update(1.0f / 60);
    EXPECT_EQ(refills, 1);
}

TEST_F(PresentationTest, HealthBarFollowsHitPointsAndGoesWithMergeOrDeath) {
    MainCharacter& mine = Make(CharacterSide::Player, {0, 0});
    MainCharacter& theirs = Make(CharacterSide::Enemy, {0, 5});
    CharacterHpBar& bar = Bar(mine);
    ASSERT_NE(bar.barItem, nullptr);
    EXPECT_EQ(bar.maxHP, 200);
    EXPECT_EQ(bar.barItem->sliderColor, bar.barItem->playerColor);
    EXPECT_EQ(Bar(theirs).barItem->sliderColor, Bar(theirs).barItem->enemyColor);
    EXPECT_EQ(bars.LiveCount(), 2u);

    mine.SetHp(50);
    // The bar's whole is def's base of 200, so 50 leaves 50 / 200 = 0.25. The width alone shrinks.
    EXPECT_FLOAT_EQ(bar.barItem->sliderScale.x, 0.25f);
    EXPECT_FLOAT_EQ(bar.barItem->sliderScale.y, 1);
    // Enlarged by a merge: the bar stands at 1.6 whatever the offset.
    bar.offset = {0, 1.2f, 0};
    mine.Update(1.0f / 60);
    EXPECT_FLOAT_EQ(bar.barItem->localPosition.y, 1.2f);
    mine.scale = 1.1f;
    mine.Update(1.0f / 60);
    EXPECT_FLOAT_EQ(bar.barItem->localPosition.y, 1.6f);
    // An upgrade between matches raises the unit's hit points: they are the bar's new whole.
    mine.SetHp(250);
    EXPECT_FLOAT_EQ(bar.barItem->sliderScale.x, 1);
    // 125 / 250 = 0.5. Against the old whole of 200 it would be 0.625, so this shows that the
    // maximum moved with the upgrade.
    mine.SetHp(125);
    EXPECT_FLOAT_EQ(bar.barItem->sliderScale.x, 0.5f);

    // Merging another unit leaves this bar; merging this one removes it at once.
    GameEvent::OnMerge.Invoke(&theirs);
    // The event names the merged unit and isn't addressed to one bar, so a bar has to compare that
    // unit with its owner before it lets go; otherwise both would vanish here.
    EXPECT_EQ(bars.LiveCount(), 1u);
    EXPECT_NE(bar.barItem, nullptr);
    EXPECT_EQ(Bar(theirs).barItem, nullptr);

    // A killing hit removes the bar and stops listening to the hit points.
    const std::size_t listeners = mine.data->hp.ListenerCount();
    // The pointer must become null when the item goes back, since the pool may hand that item to
    // another character. Exactly one listener leaves the hit points; the others stay.
    mine.SetHp(0);
    EXPECT_EQ(bar.barItem, nullptr);
    EXPECT_EQ(bars.LiveCount(), 0u);
    EXPECT_EQ(mine.data->hp.ListenerCount(), listeners - 1);
}

TEST_F(PresentationTest, HealthBarOfAPooledCharacterListensOnceEverySetup) {
    MainCharacter& c = Make(CharacterSide::Player, {0, 0});
    c.Setup(def.id, AnimID::Idle);  // the pool hands it out again: a fresh copy and bar
    // Nothing died or merged between the two Setups, so the second one has to give the old bar
    // back itself; a count of two would mean it was left behind.
    EXPECT_EQ(bars.LiveCount(), 1u);
    c.SetHp(100);
    EXPECT_FLOAT_EQ(Bar(c).barItem->sliderScale.x, 0.5f);
}

TEST(DmgItem, TextColourAndSideMarkBySideAndKindOfHit) {
    MainCharacter player, enemy;
    player.alive = enemy.alive = true;
    player.characterSide = CharacterSide::Player;
    enemy.characterSide = CharacterSide::Enemy;
    struct Case {
        MainCharacter* root;
        int dmg;
        bool crit, dodge;
        std::string text;
        // An index into the item's colours: the cases give 0 for a hit on the player's unit, 1 for
        // one on an enemy, and 2 for a critical hit on an enemy or a dodge by the player's unit.
        int color;
        bool ownSide;  // marked as the player's, whatever the colour
    } cases[] = {
        {&enemy, -1500, false, false, NumberUtils::ToKMB(-1500), 1, false},
        {&player, -1500, false, false, NumberUtils::ToKMB(-1500), 0, true},
        {&enemy, -250000, true, false, "-250K", 2, false},
        {&player, -30, false, true, "MISS", 2, true},  // same colour as an enemy's critical hit
        {&enemy, -30, false, true, "MISS", 1, false},  // only a critical hit recolours here
    };
    DmgItemPool pool;
    for (const auto& c : cases) {
        DmgItem* d = pool.Emit();
        d->Show(c.root, c.dmg, Direction::Left, c.crit, c.dodge);
        EXPECT_EQ(d->text, c.text);
        EXPECT_EQ(d->colorIndex, c.color) << c.text;
        EXPECT_EQ(d->CurrentColor(), d->colors[std::size_t(c.color)]);
        EXPECT_EQ(d->ownSide, c.ownSide) << c.text;
    }
    // Pins down the text that the first two cases take from ToKMB itself: 1500 is still written
    // out, while 250000 above is shortened.
    EXPECT_EQ(NumberUtils::ToKMB(-1500), "-1500");
}

TEST(DmgItem, FadesInRisesFollowsItsUnitAndReturnsToThePool) {
    MainCharacter unit;
    unit.alive = true;
    unit.position = {1, 2};
    DmgItemPool pool;
    DmgItem* d = pool.Emit();
    d->Show(&unit, -10, Direction::Left, true, false);
    EXPECT_FLOAT_EQ(d->alpha, 0);
    EXPECT_FLOAT_EQ(d->anchor.y, 4);  // position + (0, 2, 0)
    pool.Update(0.1f);
    EXPECT_FLOAT_EQ(d->alpha, 0.5f);
    EXPECT_GT(d->textLocalPosition.y, 80 * 0.5f);  // quartic ease-out is ahead of linear
    // Moved while the text is rising: the anchor must follow to x = 3, so the position seen by
    // Show() isn't enough.
    unit.position = {3, 2};
    pool.Update(0.2f);  // 0.3 s: arrived, grown
    EXPECT_FLOAT_EQ(d->textLocalPosition.y, 80);
    EXPECT_FLOAT_EQ(d->scale, 1.2f);
    EXPECT_FLOAT_EQ(d->anchor.x, 3);
    // At 0.4 s the text is half faded out. Sums of float steps aren't exact, hence the tolerance,
    // and the last step is 0.11 s so that the total of 0.51 s clearly passes the end at 0.5 s.
    pool.Update(0.1f);
    EXPECT_NEAR(d->alpha, 0.5f, 1e-5f);
    EXPECT_EQ(pool.LiveCount(), 1u);
    pool.Update(0.11f);
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_EQ(pool.Emit(), d);  // recycled
}

TEST(FxItem, SpawnPlaysOneOfItsNonEmptyClips) {
    FxItemPool pool;
    std::vector<std::string> played;
    pool.playSound = [&](std::string_view s) { played.emplace_back(s); };
    // Two of the three names are empty, so whichever way the clip is picked, "Hit" is the one that
    // can sound. The empty ones are gone from the spawned item's list.
    pool.templates.push_back({ItemID::Attack_fx_1, {0.5f, {"", "Hit", ""}}});
    FxItem* a = pool.Emit(ItemID::Attack_fx_1);
    EXPECT_EQ(played, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(a->clips.size(), 1u);
    // This id has no template, so the item gets no clips and a life of 1 s. The 0.6 s below lies
    // between the two lifetimes.
    pool.Emit(ItemID::Attack_fx_2);  // no clips: silent
    EXPECT_EQ(played.size(), 1u);
    pool.Update(0.6f);
    EXPECT_EQ(pool.LiveCount(), 1u);  // the first lived 0.5 s, the other 1 s
}

}  // namespace
}  // namespace mf
