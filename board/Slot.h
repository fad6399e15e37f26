#pragma once

// One cell of the 5 x 6 board. It holds at most one unit, knows its cell and side, and keeps the
// unit standing on it: the unit refers back to its slot and takes the slot's side. Rows 0 to 2
// belong to the player, rows 3 to 5 to the enemy.

#include <vector>

#include "characters/BattleVec3.h"
#include "core/CharacterSide.h"
#include "core/ItemID.h"
#include "player/int2.h"

namespace mf {

class MainCharacter;

class Slot {
public:
    // The first row of the enemy half.
    static constexpr int Area_Y = 3;
    // Where a unit stands relative to its cell.
    static constexpr BattleVec3 kUnitOffset{0, -0.2f, 0};

    // Every player-side slot, in the order the slots were made.
    static std::vector<Slot*> allPlayerSlots;
    // Empties allPlayerSlots; the battle scene calls it before any grid is made.
    static void InitAll();

    explicit Slot(ItemID id = ItemID::Slot_0);
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    ItemID id;
    // The scene name, "Slot_" + x + "x" + y.
    std::string name;
    // Offset from the stage that carries the grid, and the stage's own place.
    BattleVec3 localPosition;
    const BattleVec3* parentPosition = nullptr;
    // Size of the cell's art (the rendered bounds of its model).
    BattleVec3 bounds{1.75f, 1.75f, 0};

    MainCharacter* content() const { return content_; }
    // Puts unit on the slot (see the .cpp); none empties the slot and leaves the unit alone.
    void content(MainCharacter* unit);
    // Puts a freshly made unit on the slot and gives it the depth a character takes at its
    // setup on this cell (lower units in front), since it was set up before it had a cell.
    void PutNew(MainCharacter* unit);
    // Gives the unit on it that setup depth again (the stage carrying the grid has moved).
    void SetupDepth();

    const int2& position() const { return position_; }
    // Stores p; the side follows the row (Player below Area_Y).
    void position(const int2& p);

    CharacterSide side() const { return side_; }
    // Stores s; a Player slot joins allPlayerSlots.
    void side(CharacterSide s);

    BattleVec3 GetBounds() const { return bounds; }
    BattleVec3 WorldPosition() const;
    // True when the world point lies inside the cell's art (the point test of the pointer).
    bool Contains(BattleVec3 world) const;

    bool highlighted() const { return highlight_; }
    void Highlight(bool b) { highlight_ = b; }

    // Puts the unit on it back at its standing place (after the stage moved or a drag ended).
    void SnapContent();

private:
    MainCharacter* content_ = nullptr;
    int2 position_;
    CharacterSide side_ = CharacterSide::Enemy;
    bool highlight_ = false;
};

}  // namespace mf
