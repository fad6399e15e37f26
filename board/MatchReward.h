#pragma once

// The coin reward offered after a match, kept apart from the match controller so that its
// arithmetic can be checked level by level. The random part is drawn by the caller through the
// shared generator and passed in as r. Sums are taken in 64 bits and held at the largest coin
// total the save can keep, whatever the level.

#include "core/Saturating.h"

namespace mf {

class MatchReward {
public:
    // Rewards have a random part from this level on.
    static constexpr int levelStartRandomReward = 5;

    // The exclusive upper bound of the random part of a win: 5 up to level 10, then 10.
    static int MaxValue(int playingLevel) { return playingLevel <= 10 ? 5 : 10; }

    // A normal level won; newLevel is the level after the win. r counts only from level 5 on.
    static int NormalWin(int newLevel, int r) {
        return Sum(std::int64_t(newLevel) * 500 + 800 +
                   (newLevel >= levelStartRandomReward ? std::int64_t(r) * 100 : 0));
    }
    // A normal level lost; level is the unchanged level, r is in [0, 5).
    static int NormalLoss(int level, int r) {
        return Sum(std::int64_t(level) * 200 + 1000 +
                   (level >= levelStartRandomReward ? std::int64_t(r) * 100 : 0));
    }
    // Whether the normal reward at this level has a random part at all.
    static bool HasRandomPart(int level) { return level >= levelStartRandomReward; }

    // A bonus level at PlayingLevel level: r in [0, MaxValue(level)) on a win, [0, 5) on a loss.
    static int BonusWin(int level, int r) {
        return Sum(std::int64_t(level) * 1000 + std::int64_t(r) * 200 + 1600);
    }
    static int BonusLoss(int level, int r) {
        return Sum(std::int64_t(r) * 100 + std::int64_t(level) * 200 + 1000);
    }

private:
    // Level and r are 32-bit, so these sums fit in 64 bits; only the result is held.
    static int Sum(std::int64_t v) { return Saturating::To32(v); }
};

}  // namespace mf
