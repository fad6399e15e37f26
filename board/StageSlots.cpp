/*
 * Looks after the units on a stage's slots: it makes them through BoardUnits, finds their cells,
 * moves them with the stage, lists them for saving and removes them. Lookups walk allSlots, whose
 * plain pointers refer to cells owned by cellGrid, so the two must change together.
 */
#include "board/StageSlots.h"

#include <algorithm>

#include "board/BoardUnits.h"
#include "characters/MainCharacter.h"
#include "engine/Log.h"

namespace mf {

StageSlots::~StageSlots() {
    for (Slot* s : allSlots)
        if (s->content() && s->content()->slot == s) s->content()->slot = nullptr;
}

void StageSlots::SetPosition(BattleVec3 p) {
    position = p;
    // Only the start places a stage: its units have just been made and take their depth again.
    for (Slot* s : allSlots) {
        // Snapping comes first because the depth is worked out from the unit's new y.
        s->SnapContent();
        s->SetupDepth();
    }
}

Slot* StageSlots::FindSlot(const int2& pos) const {
    for (Slot* s : allSlots)
        if (s->position() == pos) return s;
    return nullptr;
}

MainCharacter* StageSlots::SpawnContent(ItemID id, const int2& pos, float scale) {
    Slot* slot = FindSlot(pos);
    // The cell is checked before the unit is made, so a bad position leaves no unit without a
    // slot.
    if (!slot) {
        Log::Error("No slot at ({}, {}) for {}", pos.x, pos.y, ToString(id));
        return nullptr;
    }
    MainCharacter* unit = units_.MakeUnit(id, slot->side());
    if (!unit) {
        Log::Error("No unit template for {}", ToString(id));
        return nullptr;
    }
    slot->PutNew(unit);
    unit->scale = scale;
    return unit;
}

void StageSlots::ClearUnits() {
    for (Slot* s : allSlots) {
        if (MainCharacter* unit = s->content()) {
            s->content(nullptr);
            // Emptying a slot leaves the unit's own link alone, so it is cleared here before the
            // unit is killed.
            unit->slot = nullptr;
            units_.KillUnit(unit);
        }
    }
}

void StageSlots::WriteUnits(std::vector<ItemID>& ids, std::vector<int2>& cells,
                            const CharacterSide* side) const {
    ids.clear();
    cells.clear();
    for (Slot* s : allSlots) {
        // A null side takes both halves. The lists stay parallel: ids[i] stands at cells[i].
        if (!s->content() || (side && s->side() != *side)) continue;
        ids.push_back(s->content()->id);
        cells.push_back(s->position());
    }
}

void StageSlots::LoadBareUnits(const std::vector<ItemID>& ids, const std::vector<int2>& cells) {
    // Lists of unequal length are cut to the shorter: 3 ids with 2 cells load at most 2 units.
    const size_t n = std::min(ids.size(), cells.size());
    for (size_t i = 0; i < n; ++i) {
        Slot* slot = FindSlot(cells[i]);
        if (!slot) continue;
        if (MainCharacter* unit = units_.MakeBareUnit(ids[i])) slot->content(unit);
    }
}

}  // namespace mf
