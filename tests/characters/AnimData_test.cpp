/*
 * Checks how animation timings are scaled, cloned and validated, and how skeleton and unit
 * definitions fill in derived fields. The unscaled values (animLength, animEventNormal,
 * delayNormal) are the source, and setting a time scale derives the current ones from them.
 * Validation copies ids, names and bone lists down from the owning definition or the skeleton.
 */
#include <gtest/gtest.h>

#include "characters/AnimInfo.h"
#include "characters/CharacterData.h"
#include "tests/characters/CharacterDataFixture.h"

namespace mf {
namespace {

// A 1.2 s clip striking at 0.4 s, with one effect at 0.3 s. Each call makes its own effect object,
// so two variants built here share nothing.
AnimData StrikeVariant() {
    AnimData a = test::Variant("Attack_1", 1.2f, 0.4f);
    auto e = std::make_shared<AnimEffect>();
    e->delayNormal = 0.3f;
    e->delay = 0.3f;
    a.effects = {e};
    return a;
}

TEST(AnimData, TimeScaleRescalesDurationStrikeAndEffectDelaysAndBack) {
    AnimData a = StrikeVariant();
    // Times are divided by the scale: at 0.5 the 1.2 s clip lasts 1.2 / 0.5 = 2.4 s.
    a.SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(a.duration, 2.4f);
    EXPECT_FLOAT_EQ(a.animEvent, 0.8f);
    EXPECT_FLOAT_EQ(a.effects[0]->delay, 0.6f);
    a.SetTimeScale(1);
    EXPECT_FLOAT_EQ(a.duration, 1.2f);
    EXPECT_FLOAT_EQ(a.animEvent, 0.4f);
    EXPECT_FLOAT_EQ(a.effects[0]->delay, 0.3f);
    a.SetTimeScale(0);  // refused: a zero scale would stretch every wait to infinity
    EXPECT_FLOAT_EQ(a.TimeScale(), 1);
    EXPECT_FLOAT_EQ(a.duration, 1.2f);
}

TEST(AnimData, CloneTakesTheScaledStrikeAsItsNormalAndSharesEffects) {
    AnimData a = StrikeVariant();
    a.direction = AnimDirection::Xuong;
    a.dmg = 7;
    a.SetTimeScale(0.5f);
    AnimData c = a.Clone();
    EXPECT_FLOAT_EQ(c.TimeScale(), 1);
    EXPECT_FLOAT_EQ(c.animEventNormal, 0.8f);  // the source's scaled strike
    EXPECT_FLOAT_EQ(c.duration, 2.4f);         // kept until its own scale is set
    EXPECT_EQ(c.direction, AnimDirection::Xuong);
    EXPECT_EQ(c.dmg, 7);
    ASSERT_EQ(c.effects.size(), 1u);
    EXPECT_EQ(c.effects[0], a.effects[0]);
    // Clearing first also keeps the rescale below away from the source: the effects are shared
    // objects, and a scale change writes their delay.
    c.effects.clear();  // its own list
    EXPECT_EQ(a.effects.size(), 1u);
    // The duration comes back from the clip length, 1.2 s, but the strike stays at 0.8 s because
    // that is now the clone's normal value.
    c.SetTimeScale(1);
    EXPECT_FLOAT_EQ(c.duration, 1.2f);
    EXPECT_FLOAT_EQ(c.animEvent, 0.8f);
}

TEST(AnimInfo, ValidationGivesVariantsTheAnimationIdAndEffectsTheirNormalDelay) {
    CharacterData owner;
    owner.id = ItemID::Danh_Gan_1;
    owner.spineData.AllBones = {"root", "hand_r"};
    AnimInfo info;
    info.id = AnimID::Skill;
    info.animDatas = {StrikeVariant(), StrikeVariant()};
    // Moved away from the 0.3 s normal delay, so the check below shows that validation copies
    // delay into delayNormal.
    info.animDatas[0].effects[0]->delay = 0.25f;
    info.Validate(owner);
    EXPECT_EQ(info.animDatas[1].id, AnimID::Skill);
    EXPECT_FLOAT_EQ(info.animDatas[0].effects[0]->delayNormal, 0.25f);
    // The variant keeps a plain pointer to its owner, so the owner must outlive it.
    EXPECT_EQ(info.animDatas[0].root, &owner);
    EXPECT_EQ(info.animDatas[0].GetBoneNames(), owner.spineData.AllBones);
    AnimInfo copy = info.Clone();
    EXPECT_EQ(copy.id, AnimID::Skill);
    EXPECT_EQ(copy.animDatas.size(), 2u);
}

TEST(SpineData, BoneLookupAndValidationFromTheSkeleton) {
    SpineData s;
    s.boneDatas = {{}, {}};
    s.boneDatas[0].id = BoneID::TayPhai;
    s.boneDatas[0].name = "hand_r";
    // A second bone with the same id: the lookup returns the first match, and null for an id that
    // is not listed.
    s.boneDatas[1].id = BoneID::TayPhai;
    s.boneDatas[1].name = "other";
    EXPECT_EQ(s.GetBoneData(BoneID::TayPhai)->name, "hand_r");
    EXPECT_EQ(s.GetBoneData(BoneID::Bung), nullptr);
    SkeletonData sk;
    sk.bones = {{"root"}, {"hand_r"}};
    sk.skins = {{"default", {}}, {"noel", {}}};
    CharacterData owner;
    // Must be replaced by the skeleton's skins, not added to.
    s.skins = {"stale"};
    s.Validate(owner, &sk);
    EXPECT_EQ(s.AllBones, (std::vector<std::string>{"root", "hand_r"}));
    EXPECT_EQ(s.skins, (std::vector<std::string>{"default", "noel"}));
}

TEST(CharacterData, AuthoringValidationNamesAndRegeneratesTheTable) {
    CharacterData d = test::Unit(ItemID::Danh_Xa_2, 10, 1);
    d.soLanEvovle = 2;
    d.Validate();
    EXPECT_EQ(d.characterName, "Danh_Xa_2");
    EXPECT_EQ(d.upgradeDatas, UpgradeData::Generate(2));
    EXPECT_EQ(d.animInfos[1].animDatas[0].id, AnimID::Attack);
}

}  // namespace
}  // namespace mf
