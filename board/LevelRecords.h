#pragma once

// The authored level records of the board data: normal, bonus and challenge levels, and the
// player armies the boss rules measure a boss level by.

#include <vector>

#include "core/ItemID.h"
#include "player/DoiHinh.h"

namespace mf {

// A bonus formation covers both halves: the player's units below, the enemies above.
struct LevelBonusDoiHinh {
    std::vector<ItemID> quanIDs;
    std::vector<int2> quanSlots;
};

struct LevelData {
    int level = 0;
    DoiHinh doiHinh;  // the enemy formation, on the upper half
};

struct LevelBonusData {
    int level = 0;
    bool isLevelBoss = false;
    LevelBonusDoiHinh levelBonusDoiHinh;
};

struct LevelChallengeData {
    int level = 0;
    DoiHinh levelChallengeDoiHinh;
    int goldReward = 0;
    ItemID heroReward = ItemID::None;
    ItemID mapReward = ItemID::None;
};

// The army a player brings to a boss level; its size sets the boss's hit points and damage.
struct LevelPlayerQuan {
    int level = 0;
    std::vector<ItemID> quanIDs;
};

}  // namespace mf
