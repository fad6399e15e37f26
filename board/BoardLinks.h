#pragma once

// The few services of the other folders that the board calls (making a unit from its template,
// a unit's attack and name, the player's saved army), gathered in one place so
// the board runs the same in the game, in the harness and in its tests, which replace them.

#include <functional>
#include <string>

#include "core/CharacterSide.h"
#include "core/ItemID.h"
#include "player/DoiHinh.h"

namespace mf {

class MainCharacter;

class BoardLinks {
public:
    // A new unit of id for a side from its template, set up with the idle animation; none when
    // the template cannot be made.
    static std::function<MainCharacter*(ItemID id, CharacterSide side)> makeUnit;
    // The same without set-up (the level editing operations).
    static std::function<MainCharacter*(ItemID id)> makeBareUnit;
    // Returns a unit to its pool.
    static std::function<void(MainCharacter* unit)> killUnit;
    // The definition's attack and character name.
    static std::function<int(ItemID id)> baseAtk;
    static std::function<std::string(ItemID id)> characterName;
    // The player's saved formation.
    static std::function<DoiHinh&()> playerFormation;

    // Back to the game's own services.
    static void UseDefaults();
};

}  // namespace mf
