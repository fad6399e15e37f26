#pragma once

// The stage of a bonus level: the whole board comes from the bonus formation (the player's
// units below, the enemies above); it never touches the player's saved army.

#include <memory>
#include <string>
#include <vector>

#include "board/LevelRecords.h"
#include "board/Slot.h"

namespace mf {

class MainCharacter;

class LevelBonusStage {
public:
    LevelBonusStage() = default;
    ~LevelBonusStage();
    LevelBonusStage(const LevelBonusStage&) = delete;
    LevelBonusStage& operator=(const LevelBonusStage&) = delete;

    std::string name = "LevelBonusStage";
    int level = 0;
    std::vector<Slot*> allSlots;
    std::vector<std::unique_ptr<Slot>> cellGrid;
    BattleVec3 position;

    void SetPosition(BattleVec3 p);
    Slot* FindSlot(const int2& pos) const;

    // Every unit, those of the strongest type over both halves at scale 1.5.
    void SpawnDoiHinh(const LevelBonusData& data);
    MainCharacter* SpawnContent(ItemID id, const int2& pos, float scale);

    // Editing only.
    void SaveDoiHinhAllSide(LevelBonusDoiHinh& doiHinh);
    void LoadDoiHinhLevelBonus(const LevelBonusDoiHinh& doiHinh);
    void SaveData(LevelBonusData& data);
    void ClearUnits();
};

}  // namespace mf
