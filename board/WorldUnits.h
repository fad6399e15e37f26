#pragma once

// The game's own units for the board: made in the current battle world from their templates,
// their figures from the character catalogue, the army from the player's record.

#include "board/BoardUnits.h"

namespace mf {

class WorldUnits : public BoardUnits {
public:
    MainCharacter* MakeUnit(ItemID id, CharacterSide side) override;
    MainCharacter* MakeBareUnit(ItemID id) override;
    void KillUnit(MainCharacter* unit) override;
    int BaseAtk(ItemID id) const override;
    std::string CharacterName(ItemID id) const override;
    DoiHinh& PlayerFormation() override;
};

}  // namespace mf
