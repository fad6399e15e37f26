/*
 * Pins the coins a match pays after a normal or bonus level, won or lost, and the cap they stop
 * at. The random draw is passed in as the second argument, so each row has one exact answer. The
 * second test pins the bound of that draw, which is what makes 4 or 9 the highest draw in the
 * rows.
 */
#include "board/MatchReward.h"

#include <gtest/gtest.h>

namespace mf {
namespace {

// The largest signed 32-bit value, 2^31 - 1.
constexpr int kMax = 2147483647;

struct RewardCase {
    const char* what;
    int got;
    int want;
};

// The normal win rows fit 800 + 500 per level reached + 100 per draw: level 13 with draw 9 gives
// 800 + 6500 + 900 = 8200. Level 4294966 would give 2147483800, above kMax, while 4294965 still
// fits.
TEST(MatchReward, EachKindOfLevel) {
    const RewardCase cases[] = {
        {"level 0 won, becomes 1", MatchReward::NormalWin(1, 4), 1300},
        {"level 3 won, becomes 4: no random part yet", MatchReward::NormalWin(4, 4), 2800},
        {"level 5 won, becomes 6, lowest", MatchReward::NormalWin(6, 0), 3800},
        {"level 5 won, becomes 6, highest", MatchReward::NormalWin(6, 4), 4200},
        {"level 12 won, becomes 13, highest", MatchReward::NormalWin(13, 9), 8200},
        {"level 3 lost", MatchReward::NormalLoss(3, 4), 1600},
        {"level 7 lost, lowest", MatchReward::NormalLoss(7, 0), 2400},
        {"level 7 lost, highest", MatchReward::NormalLoss(7, 4), 2800},
        {"bonus at level 3 won, lowest", MatchReward::BonusWin(3, 0), 4600},
        {"bonus at level 3 won, highest", MatchReward::BonusWin(3, 4), 5400},
        {"bonus at level 3 lost, lowest", MatchReward::BonusLoss(3, 0), 1600},
        {"bonus at level 3 lost, highest", MatchReward::BonusLoss(3, 4), 2000},
        // Beyond what 32 bits hold the reward sticks at the largest coin total a save keeps.
        {"normal win at the last level", MatchReward::NormalWin(kMax, 9), kMax},
        {"normal loss at the last level", MatchReward::NormalLoss(kMax, 4), kMax},
        {"bonus win at the last level", MatchReward::BonusWin(kMax, 9), kMax},
        {"bonus loss at the last level", MatchReward::BonusLoss(kMax, 4), kMax},
        {"normal win just past the 32-bit range", MatchReward::NormalWin(4294966, 0), kMax},
        {"normal win just inside it", MatchReward::NormalWin(4294965, 0), 2147483300},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(MatchReward, RandomBoundFollowsTheLevelBeforeTheWin) {
    // The bound is exclusive: 5 allows draws 0 to 4, at 100 coins each.
    EXPECT_EQ(MatchReward::MaxValue(10), 5);   // level 10 won: 0..400 on top
    EXPECT_EQ(MatchReward::MaxValue(11), 10);  // level 11 won: 0..900 on top
    EXPECT_EQ(MatchReward::MaxValue(12), 10);
}

}  // namespace
}  // namespace mf
