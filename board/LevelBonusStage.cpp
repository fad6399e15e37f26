/*
 * Puts a bonus formation on the board and writes the board back into a bonus record, both halves
 * together in one list.
 */
#include "board/LevelBonusStage.h"

#include <algorithm>

#include "board/LevelStage.h"

namespace mf {

void LevelBonusStage::SpawnDoiHinh(const LevelBonusData& data) {
    const auto& d = data.levelBonusDoiHinh;
    ItemID strongest = LevelStage::Strongest(d.quanIDs, units_);
    const size_t n = std::min(d.quanIDs.size(), d.quanSlots.size());
    // Ids and slots pair by index, and an id without a slot is skipped. Every unit of the
    // strongest type is enlarged, on either half.
    for (size_t i = 0; i < n; ++i)
        SpawnContent(d.quanIDs[i], d.quanSlots[i], d.quanIDs[i] == strongest ? 1.5f : 1.f);
}

void LevelBonusStage::SaveDoiHinhAllSide(LevelBonusDoiHinh& doiHinh) {
    WriteUnits(doiHinh.quanIDs, doiHinh.quanSlots, nullptr);
}

void LevelBonusStage::LoadDoiHinhLevelBonus(const LevelBonusDoiHinh& doiHinh) {
    LoadBareUnits(doiHinh.quanIDs, doiHinh.quanSlots);
}

void LevelBonusStage::SaveData(LevelBonusData& data) {
    data.level = level;
    SaveDoiHinhAllSide(data.levelBonusDoiHinh);
}

}  // namespace mf
