// The headless battle on the shipped content: the same seed ends in the same state, and the
// army and level arguments are checked with clear messages.
#include <gtest/gtest.h>

#include <set>

#include "board/BattleSimulator.h"
#include "characters/AnimData.h"
#include "characters/AnimInfo.h"
#include "characters/BattleVec3.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "characters/CharacterTemplates.h"

namespace mf::test {
namespace {

class BattleSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shipped definitions and templates (loaded on first use).
        CharacterTemplates::SetInstance(nullptr);
        CharacterDataManager::SetInstance(nullptr);
    }
    static SimConfig Config(std::uint64_t seed) {
        SimConfig c;
        std::string error;
        std::vector<SimUnit> bonus;
        EXPECT_TRUE(
            BattleSimulator::LevelFormation(SimLevelKind::Normal, 9, c.enemies, bonus, error))
            << error;
        auto army = BattleSimulator::ParseArmy(
            "Danh_Gan_3@2,2;Danh_Gan_3@1,2;Danh_Xa_3@0,0;Danh_Xa_2@4,0;Danh_Gan_2@3,2", error);
        EXPECT_TRUE(army) << error;
        if (army) c.army = *army;
        c.level = 9;
        c.skills = {{ItemID::CAB, 25}, {ItemID::ICE, 10}, {ItemID::GUN, 40}};
        c.seed = seed;
        return c;
    }
};

TEST_F(BattleSimulatorTest, SameSeedEndsInTheSameStateTwice) {
    const SimResult a = BattleSimulator::Run(Config(42));
    const SimResult other = BattleSimulator::Run(Config(43));  // nothing carries over between runs
    const SimResult b = BattleSimulator::Run(Config(42));
    ASSERT_TRUE(a.state == GameState::Win || a.state == GameState::Lose);
    EXPECT_GT(a.frames, 60);
    EXPECT_EQ(a.stateHash, b.stateHash);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.playerSurvivors, b.playerSurvivors);
    EXPECT_EQ(a.enemySurvivors, b.enemySurvivors);
    (void)other;
}

// Two fixed battles end in these pinned states, so a change of battle behaviour fails here and
// is taken on purpose: check that the new behaviour is meant, then update the value.
TEST_F(BattleSimulatorTest, FixedBattlesEndInTheirPinnedStates) {
    SimConfig letters = Config(42);
    letters.army = {{ItemID::I, 0, 0}, {ItemID::J, 1, 0}, {ItemID::L, 2, 0},
                    {ItemID::V, 3, 0}, {ItemID::W, 4, 0}, {ItemID::A, 2, 2}};
    const struct {
        const char* name;
        SimConfig config;
        std::uint64_t hash;
    } cases[] = {
        {"tiered army, level 9, seed 42", Config(42), 14088185196616494613u},
        {"letter units, level 9, seed 42", letters, 17893227911023423526u},
    };
    for (const auto& c : cases) {
        const SimResult r = BattleSimulator::Run(c.config);
        EXPECT_EQ(r.stateHash, c.hash)
            << c.name << " (" << r.Winner() << " after " << r.frames << " frames)";
    }
}

TEST_F(BattleSimulatorTest, SeedsChangeTheBattle) {
    std::set<std::uint64_t> hashes;
    for (std::uint64_t s = 1; s <= 6; ++s) hashes.insert(BattleSimulator::Run(Config(s)).stateHash);
    EXPECT_GT(hashes.size(), 1u) << "the seed reaches the battle's random draws";
}

TEST_F(BattleSimulatorTest, RangedUnitsReachAcrossTheBoard) {
    // Only melee units walk: a ranged attack that could not reach every cell of the other half
    // would leave two sides standing for ever.
    const float diagonal = BattleVec3::Distance(CharacterTemplates::CellToWorld(0, 0),
                                                CharacterTemplates::CellToWorld(4, 5));
    const CharacterDataManager& m = CharacterDataManager::Instance();
    int checked = 0;
    for (const auto* list : {&m.rangesMergerOrder, &m.monsterRange, &m.lexariRange, &m.bossesData})
        for (const CharacterData& d : *list)
            for (const AnimInfo& info : d.animInfos)
                if (info.id == AnimID::Attack)
                    for (const AnimData& a : info.animDatas) {
                        EXPECT_GE(a.attackRange, diagonal) << ToString(d.id);
                        ++checked;
                    }
    EXPECT_GT(checked, 20);
}

TEST_F(BattleSimulatorTest, ArmyStringsAreCheckedWithAClearMessage) {
    struct Case {
        const char* text;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"Danh_Gan_3@2,2;Danh_Xa_2@0,0", ""},
        {"Danh_Gan_10@4,2", ""},
        {"Danh_Gan_3", "expected UNIT@X,Y"},
        {"Danh_Gan_3@2", "expected UNIT@X,Y"},
        {"Boss_meo_1@2,2", "not one of the player's units"},
        {"Nobody@2,2", "not one of the player's units"},
        {"Danh_Gan_1@2,3", "X 0..4, Y 0..2"},
        {"Danh_Gan_1@5,0", "X 0..4, Y 0..2"},
        {"Danh_Gan_1@-1,0", "X 0..4, Y 0..2"},
        {"Danh_Gan_1@a,0", "X 0..4, Y 0..2"},
        {"Danh_Gan_1@1,1;Danh_Xa_1@1,1", "used twice"},
        {"", "empty"},
        {";;", "empty"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto army = BattleSimulator::ParseArmy(c.text, error);
        if (*c.message == '\0') {
            EXPECT_TRUE(army) << c.text << ": " << error;
        } else {
            EXPECT_FALSE(army) << c.text;
            EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
        }
    }
}

TEST_F(BattleSimulatorTest, EnemyFormationsTakeTheUpperHalfAndBosses) {
    std::string error;
    EXPECT_TRUE(BattleSimulator::ParseEnemies("Boss_meo_1@2,4;Danh_Gan_2@2,3;Danh_Xa_1@0,5", error))
        << error;
    EXPECT_FALSE(BattleSimulator::ParseEnemies("Danh_Gan_2@2,2", error));
    EXPECT_NE(error.find("Y 3..5"), std::string::npos) << error;
    EXPECT_FALSE(BattleSimulator::ParseEnemies("MonsterDanhGan1@2,3", error));
    EXPECT_NE(error.find("not one of the units of a formation"), std::string::npos) << error;
}

TEST_F(BattleSimulatorTest, UnknownSideLevelsAreRefusedAndNormalLevelsPlayOn) {
    std::vector<SimUnit> enemies, bonus;
    std::string error;
    EXPECT_FALSE(
        BattleSimulator::LevelFormation(SimLevelKind::Bonus, 100000, enemies, bonus, error));
    EXPECT_NE(error.find("Sai level 100000"), std::string::npos) << error;
    // As in the game, a normal level past the authored ones plays one of the same kind.
    EXPECT_TRUE(
        BattleSimulator::LevelFormation(SimLevelKind::Normal, 100000, enemies, bonus, error));
    EXPECT_FALSE(BattleSimulator::IsBossLevel(SimLevelKind::Normal, 100000));
    EXPECT_TRUE(BattleSimulator::IsBossLevel(SimLevelKind::Normal, 99999));
    EXPECT_TRUE(BattleSimulator::LevelFormation(SimLevelKind::Normal, 0, enemies, bonus, error));
    EXPECT_FALSE(enemies.empty());
    for (const SimUnit& u : enemies) EXPECT_GE(u.y, 3) << "enemies stand on the upper half";
}

// The hero records of the battle raise only the player's copies, by the game's formula: a mirror
// match is a coin flip at level 1, and at level 10 with the evolution's star the same army wins
// every seed with all its units standing. The skill damage follows the skill record's levels.
TEST_F(BattleSimulatorTest, HeroLevelsRaiseOnlyThePlayersUnits) {
    SimConfig mirror;
    mirror.level = 6;
    for (int x = 0; x < 5; ++x) {
        mirror.army.push_back({ItemID::Danh_Gan_3, x, 2});
        mirror.enemies.push_back({ItemID::Danh_Gan_3, x, 3});
    }
    int plainWins = 0;
    for (std::uint64_t s = 1; s <= 6; ++s) {
        SimConfig plain = mirror;
        plain.seed = s;
        plainWins += BattleSimulator::Run(plain).state == GameState::Win;
        SimConfig hero = plain;
        hero.heroes[ItemID::Danh_Gan_3] = HeroProgress{10, 1};
        const SimResult r = BattleSimulator::Run(hero);
        EXPECT_EQ(r.state, GameState::Win) << "seed " << s;
        EXPECT_EQ(r.playerSurvivors, 5) << "seed " << s;
    }
    EXPECT_LT(plainWins, 6) << "without hero levels the mirror match is not one-sided";
    EXPECT_EQ(BattleSimulator::SkillDamage(ItemID::CAB, 1), 25);
    EXPECT_EQ(BattleSimulator::SkillDamage(ItemID::CAB, 3), 27);
    EXPECT_EQ(BattleSimulator::SkillDamage(ItemID::ICE, 3), 10);
    EXPECT_EQ(BattleSimulator::SkillDamage(ItemID::GUN, 1), 200);
}

}  // namespace
}  // namespace mf::test
