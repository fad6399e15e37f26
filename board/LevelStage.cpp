/*
 * Spawns a level's enemies and the player's army, and turns the units on the board back into
 * formations. Enemy scale depends on the boss check and on the attack ranking in Strongest, which
 * the bonus and challenge stages share. Saving goes through SaveDoiHinh, where the side decides
 * whether the player store and the change event take part.
 */
#include "board/LevelStage.h"

#include "board/BoardUnits.h"
#include "board/GridCreator.h"
#include "core/GameEvent.h"
#include "services/GameContext.h"
#include "services/IPlayerStore.h"

namespace mf {

ItemID LevelStage::Strongest(const std::vector<ItemID>& ids, const BoardUnits& units) {
    ItemID best = ItemID::None;
    int bestAtk = 0;
    for (ItemID id : ids) {
        int atk = units.BaseAtk(id);
        // The None test lets the first id win even with an attack of 0. The strict comparison
        // keeps the earlier of equals: attacks 5, 9, 9 give the second id. An empty list gives
        // None.
        if (best == ItemID::None || atk > bestAtk) {
            best = id;
            bestAtk = atk;
        }
    }
    return best;
}

void LevelStage::SpawnEnemyData(const LevelData& data) {
    SpawnDoiHinhEnemy(data.doiHinh, data.level);
    SpawnDoiHinh(units_.PlayerFormation());
}

void LevelStage::SpawnDoiHinhEnemy(const DoiHinh& doiHinh, int lv) {
    const size_t n = std::min(doiHinh.quanIDs.size(), doiHinh.quanSlots.size());
    if (!GridCreator::Instance().IsBossLevel(lv)) {
        for (size_t i = 0; i < n; ++i) SpawnContent(doiHinh.quanIDs[i], doiHinh.quanSlots[i], 1);
        return;
    }
    // A boss level: only the first unit of the strongest type stands enlarged.
    ItemID strongest = Strongest(doiHinh.quanIDs, units_);
    bool enlarged = false;
    for (size_t i = 0; i < n; ++i) {
        // If the strongest type stands at indexes 2 and 4, only index 2 gets 1.5. The ranking
        // covers all ids, so a strongest id beyond the last slot leaves nobody enlarged.
        bool big = !enlarged && doiHinh.quanIDs[i] == strongest;
        enlarged = enlarged || big;
        SpawnContent(doiHinh.quanIDs[i], doiHinh.quanSlots[i], big ? 1.5f : 1.f);
    }
}

void LevelStage::SpawnDoiHinh(const DoiHinh& doiHinh) {
    // Copy: spawning may be asked with the very formation that a later save rewrites.
    const DoiHinh d = doiHinh;
    const size_t n = std::min(d.quanIDs.size(), d.quanSlots.size());
    for (size_t i = 0; i < n; ++i) SpawnContent(d.quanIDs[i], d.quanSlots[i], 1);
}

void LevelStage::SaveDoiHinh(DoiHinh& doiHinh, CharacterSide side) {
    WriteUnits(doiHinh.quanIDs, doiHinh.quanSlots, &side);
    if (side == CharacterSide::Player) {
        // doiHinh is already rewritten here, so a missing store throws with the new army in place
        // but neither saved nor announced.
        if (!playerStore) throw MissingLink("LevelStage: no player store to save the army in");
        playerStore->SaveOnce();
        // Raised after the save, so listeners run once the store has been asked to write the new
        // army.
        GameEvent::OnDoiHinhChanged.Invoke();
    }
}

void LevelStage::LoadDoiHinh(const DoiHinh& doiHinh) {
    LoadBareUnits(doiHinh.quanIDs, doiHinh.quanSlots);
}

void LevelStage::SaveData(LevelData& data) {
    data.level = level;
    SaveDoiHinh(data.doiHinh, CharacterSide::Enemy);
}

}  // namespace mf
