#include <gtest/gtest.h>

#include <cmath>

#include "LogCapture.h"
#include "PlayerTestSupport.h"

namespace mf::test {
namespace {

class HeroSkillTest : public SaveFolderTest {
protected:
    User& Store() {
        User& user = NewStore();
        user.Init();
        return user;
    }
};

TEST_F(HeroSkillTest, UpgradeTypeFollowsLevelAndCap) {
    struct Case {
        bool unlocked;
        int level, cap;
        UpgradeType want;
    };
    for (Case c : {Case{false, 1, 5, UpgradeType::Unlock}, Case{true, 4, 5, UpgradeType::Level},
                   Case{true, 5, 5, UpgradeType::Evolve}, Case{true, 9, 10, UpgradeType::Level},
                   Case{true, 10, 10, UpgradeType::None}}) {
        UserHero h(ItemID::Danh_Gan_2);
        h.unlocked = c.unlocked;
        h.level = c.level;
        h.curMaxLevel = c.cap;
        EXPECT_EQ(h.UpgradeType(), c.want) << c.level << "/" << c.cap;
    }
}

TEST_F(HeroSkillTest, UnlockingAMeleeHeroChoosesItAndRaisesItsEvents) {
    User& user = Store();
    std::vector<std::string> events;
    GameEvent::OnUnlockHero.AddListener(
        this, [&](ItemID id) { events.push_back("unlock " + ToString(id)); });
    GameEvent::OnChangeUsingHero.AddListener(
        this, [&](ItemID id) { events.push_back("using " + ToString(id)); });
    GameEvent::OnCollectionNotice.AddListener(this, [&] { events.push_back("notice"); });
    user.UnlockHero(ItemID::Danh_Gan_4);
    EXPECT_EQ(events,
              (std::vector<std::string>{"using Danh_Gan_4", "unlock Danh_Gan_4", "notice"}));
    EXPECT_TRUE(user.GetHero(ItemID::Danh_Gan_4)->unlocked);
    EXPECT_EQ(user.UsingHero(), ItemID::Danh_Gan_4);

    // Unlocking the chosen hero again saves nothing by itself.
    LogCapture log;
    user.GetHero(ItemID::Danh_Gan_4)->SetUnlocked(true);
    EXPECT_TRUE(log.Lines().empty());
}

// The hero screen opens on the hero in use and has only melee heroes to show: a ranged unlock
// leaves the choice alone, and a save that chose a ranged unit (or a hero it does not own)
// falls back to the first owned melee hero.
TEST_F(HeroSkillTest, TheHeroInUseIsAlwaysAnOwnedMeleeHero) {
    User& user = Store();
    std::vector<ItemID> chosen;
    GameEvent::OnChangeUsingHero.AddListener(this, [&](ItemID id) { chosen.push_back(id); });
    user.UnlockHero(ItemID::Danh_Xa_4);
    EXPECT_TRUE(user.GetHero(ItemID::Danh_Xa_4)->unlocked);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(user.UsingHero(), ItemID::Danh_Gan_1);

    user.userData->usingHero = ItemID::Danh_Xa_4;  // as an older save holds it
    EXPECT_EQ(user.UsingHero(), ItemID::Danh_Gan_1);
    user.GetHero(ItemID::Danh_Gan_1)->unlocked = false;
    user.GetHero(ItemID::Danh_Gan_3)->unlocked = true;
    EXPECT_EQ(user.UsingHero(), ItemID::Danh_Gan_3);
    user.userData->usingHero = ItemID::Danh_Gan_5;  // chosen but not owned
    EXPECT_EQ(user.UsingHero(), ItemID::Danh_Gan_3);
    user.GetHero(ItemID::Danh_Gan_3)->unlocked = false;
    EXPECT_EQ(user.UsingHero(), ItemID::Danh_Gan_1);  // none owned: the first hero
}

// One rule decides evolution: an unlocked melee hero at its cap below 10. The advertisement the
// requirement table asks for, and the counter under the hero's own id, play no part.
TEST_F(HeroSkillTest, EvolutionIsDecidedByTheLevelCapAlone) {
    User& user = Store();
    struct Case {
        ItemID id;
        bool unlocked;
        int level, cap;
        bool can;
        int meter;
    };
    for (Case c : {Case{ItemID::Danh_Gan_2, true, 5, 5, true, 5},
                   Case{ItemID::Danh_Gan_2, true, 4, 5, false, 5},
                   Case{ItemID::Danh_Gan_2, true, 9, 10, false, 0},
                   Case{ItemID::Danh_Gan_2, true, 10, 10, false, 0},
                   Case{ItemID::Danh_Gan_2, false, 5, 5, false, 0},
                   Case{ItemID::Danh_Xa_2, true, 5, 5, false, 0}}) {
        UserHero* h = user.GetHero(c.id);
        h->unlocked = c.unlocked;
        h->level = c.level;
        h->curMaxLevel = c.cap;
        EXPECT_EQ(h->CanEvolve(), c.can) << ToString(c.id) << " " << c.level << "/" << c.cap;
        EXPECT_EQ(h->EvolveLevelRequire(), c.meter) << ToString(c.id) << " " << c.level;
    }
    EXPECT_EQ(user.Item(ItemID::Ads), 0);
}

TEST_F(HeroSkillTest, LevelsAndStars) {
    User& user = Store();
    std::vector<ItemID> ups, stars;
    GameEvent::OnUpLevelHero.AddListener(this, [&](ItemID id) { ups.push_back(id); });
    GameEvent::OnUpStarHero.AddListener(this, [&](ItemID id) { stars.push_back(id); });
    user.UpLevelHero(ItemID::Danh_Gan_1);
    EXPECT_EQ(user.GetHero(ItemID::Danh_Gan_1)->level, 2);
    user.UpStarHero(ItemID::Danh_Gan_1);
    user.UpStarHero(ItemID::Danh_Gan_1);  // the cap stays at 10
    const UserHero* h = user.GetHero(ItemID::Danh_Gan_1);
    EXPECT_EQ(h->upStarCount, 2);
    EXPECT_EQ(h->curMaxLevel, 10);
    EXPECT_EQ(ups, std::vector<ItemID>{ItemID::Danh_Gan_1});
    EXPECT_EQ(stars.size(), 2u);
    EXPECT_EQ(user.GetHero(ItemID::Boss_meo_1), nullptr);
    LogCapture log;
    user.UpLevelHero(ItemID::Boss_meo_1);  // no record: logged, nothing changes
    EXPECT_EQ(log.Problems().size(), 1u);
}

// The hero definitions answer through the catalogue; a stand-in one checks the requirement
// rules without the character layer.
struct DefinitionsCatalog : PlayerCatalog {
    std::optional<std::vector<ItemValue>> UpgradeRequire(ItemID, int level,
                                                         UpgradeType type) const override {
        if (type == UpgradeType::Level && level <= 5)
            return std::vector<ItemValue>{{ItemID::Gold, 1000 + 250 * level}};
        return std::nullopt;
    }
    int HeroSkinCount(ItemID) const override { return 2; }
    int HeroStar(ItemID) const override { return 1; }
    int HeroEnemyLvUpPerLevel(ItemID) const override { return 3; }
};

TEST_F(HeroSkillTest, CanUpLevelNeedsARequirementThatIsMet) {
    PlayerCatalog::Install(std::make_shared<DefinitionsCatalog>());
    User& user = Store();
    UserHero* h = user.GetHero(ItemID::Danh_Gan_1);
    EXPECT_FALSE(h->CanUpLevel());  // 1500 needed, 512 owned
    user.SetItem(ItemID::Gold, 1500);
    EXPECT_TRUE(h->CanUpLevel());
    h->level = 5;
    EXPECT_FALSE(h->CanUpLevel());                                 // no step to level 6
    EXPECT_FALSE(user.GetHero(ItemID::Danh_Gan_2)->CanUpLevel());  // locked
    h->upStarCount = 4;
    EXPECT_EQ(h->SkinIdx(), 1);
    EXPECT_EQ(h->Star(), 5);
    h->enemyLevelUpCount = 2;
    EXPECT_EQ(h->EnemyLevelUp(), 6);
}

TEST_F(HeroSkillTest, SkillLevelsClampAndValuesFollowTheTable) {
    User& user = Store();
    UserSkill* cab = user.GetSkill(ItemID::CAB);
    cab->SetCurrentLevel(150);
    EXPECT_EQ(cab->currentLevel, 100);
    cab->SetCurrentLevel(-3);
    EXPECT_EQ(cab->currentLevel, 0);
    cab->SetCurrentLevel(3);
    EXPECT_EQ(cab->GetSkillDmg(), 27);
    EXPECT_EQ(cab->GetSkillPower(), 110);
    EXPECT_EQ(cab->GetUpgradePower(), 5);
    EXPECT_EQ(cab->GetGoldInc(), 200);
    EXPECT_EQ(cab->AdsToUnlock(), 1);
    EXPECT_EQ(cab->LevelToUnlock(), 5);
    UserSkill* ice = user.GetSkill(ItemID::ICE);
    ice->currentLevel = 3;
    EXPECT_EQ(ice->GetSkillDmg(), 10);
    user.UpgradeSkill(ItemID::ICE);
    EXPECT_EQ(user.GetSkill(ItemID::ICE)->currentLevel, 4);

    std::vector<ItemID> chosen;
    GameEvent::OnchangeUsingSkill.AddListener(this, [&](ItemID id) { chosen.push_back(id); });
    UserSkill* none = user.GetSkill(ItemID::Skill_None);
    none->SetUnlocked(false);
    EXPECT_TRUE(none->unlocked);
    user.UnlockSkill(ItemID::GUN);
    EXPECT_TRUE(user.GetSkill(ItemID::GUN)->unlocked);
    EXPECT_EQ(chosen, std::vector<ItemID>{ItemID::GUN});
    user.OneTimeUnlockSkill(ItemID::BALL);
    EXPECT_TRUE(user.GetSkill(ItemID::BALL)->oneTimeUnlock);
}

// A catalogue whose merge order holds letter units, as the letter rule expects.
struct LetterCatalog : PlayerCatalog {
    std::vector<ItemID> HeroOrder() const override {
        return {ItemID::B, ItemID::A, ItemID::L, ItemID::Danh_Gan_1};
    }
};

TEST_F(HeroSkillTest, TheLetterRuleOfACardSkill) {
    PlayerCatalog::Install(std::make_shared<LetterCatalog>());
    User& user = Store();
    user.GetHero(ItemID::B)->unlocked = true;
    user.GetHero(ItemID::A)->unlocked = true;
    EXPECT_FLOAT_EQ(user.SkillUnlockPercentage(ItemID::BALL), 2.0f / 3.0f);
    EXPECT_FALSE(user.IsSkillUnlock(ItemID::BALL));
    user.GetHero(ItemID::L)->unlocked = true;
    EXPECT_TRUE(user.IsSkillUnlock(ItemID::BALL));
    // No letter of GUN is a hero: unlocked, and the share is not a number.
    EXPECT_TRUE(user.IsSkillUnlock(ItemID::GUN));
    EXPECT_TRUE(std::isnan(user.SkillUnlockPercentage(ItemID::GUN)));
}

}  // namespace
}  // namespace mf::test
