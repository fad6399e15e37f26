/*
 * Fills the board with a challenge's enemies and then the player's army, which goes through the
 * inherited spawn at scale 1.
 */
#include "board/LevelChallengeStage.h"

#include "board/BoardUnits.h"

namespace mf {

void LevelChallengeStage::SpawnDoiHinhData(const LevelChallengeData& data) {
    SpawnDoiHinhEnemy(data.levelChallengeDoiHinh);
    SpawnDoiHinh(units_.PlayerFormation());
}

void LevelChallengeStage::SpawnDoiHinhEnemy(const DoiHinh& doiHinh) {
    // Every challenge shows all its strongest enemies enlarged.
    ItemID strongest = Strongest(doiHinh.quanIDs, units_);
    const size_t n = std::min(doiHinh.quanIDs.size(), doiHinh.quanSlots.size());
    for (size_t i = 0; i < n; ++i)
        SpawnContent(doiHinh.quanIDs[i], doiHinh.quanSlots[i],
                     doiHinh.quanIDs[i] == strongest ? 1.5f : 1.f);
}

void LevelChallengeStage::SaveData(LevelChallengeData& data) {
    data.level = level;
    // The enemy side keeps this save within the record; the player side would also write the
    // player store and raise the change event.
    SaveDoiHinh(data.levelChallengeDoiHinh, CharacterSide::Enemy);
}

}  // namespace mf
