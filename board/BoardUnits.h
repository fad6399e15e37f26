#pragma once

// What the board asks of the rest of the game about units: making one from its template,
// returning it, its attack and character name, and the player's saved army. The match
// controller hands one to every stage it spawns; the game's own is WorldUnits, and the board's
// tests give a lighter one that makes bare units.

#include <string>

#include "core/CharacterSide.h"
#include "core/ItemID.h"
#include "player/DoiHinh.h"

namespace mf {

class MainCharacter;

class BoardUnits {
public:
    virtual ~BoardUnits() = default;
    // A new unit of id for a side from its template, set up with the idle animation; none when
    // the template cannot be made.
    virtual MainCharacter* MakeUnit(ItemID id, CharacterSide side) = 0;
    // The same without set-up (the level editing operations).
    virtual MainCharacter* MakeBareUnit(ItemID id) = 0;
    // Returns a unit to its pool.
    virtual void KillUnit(MainCharacter* unit) = 0;
    // The definition's attack and character name (the name of the sound it makes).
    virtual int BaseAtk(ItemID id) const = 0;
    virtual std::string CharacterName(ItemID id) const = 0;
    // The player's saved formation.
    virtual DoiHinh& PlayerFormation() = 0;
};

}  // namespace mf
