/*
 * Keeps a board cell and the unit on it in step: the slot points to its unit, the unit points
 * back, and placing it sets its position, home and side. Setting the cell's row decides its side
 * and fills the shared list of player slots, which destruction cleans up again.
 */
#include "board/Slot.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterAnim.h"
#include "characters/MainCharacter.h"

namespace mf {

std::vector<Slot*> Slot::allPlayerSlots;

void Slot::InitAll() {
    allPlayerSlots.clear();
}

Slot::Slot(ItemID id_) : id(id_) {}

Slot::~Slot() {
    std::erase(allPlayerSlots, this);
    // The unit may have been given to another slot since, so its link is cleared only if it still
    // points here.
    if (content_ && content_->slot == this) content_->slot = nullptr;
}

void Slot::content(MainCharacter* unit) {
    content_ = unit;
    if (!unit) return;
    unit->position = WorldPosition() + kUnitOffset;
    unit->homePosition = unit->position;
    // The old slot is emptied before the link changes, so a moved unit is never held by two slots.
    if (unit->slot && unit->slot != this) unit->slot->content(nullptr);
    unit->slot = this;
    unit->characterSide = side_;
}

void Slot::PutNew(MainCharacter* unit) {
    content(unit);
    SetupDepth();
}

void Slot::SetupDepth() {
    if (content_)
        content_->sortingOrder = CharacterAnim::SetupSortingOrder(side_, content_->position.y);
}

void Slot::position(const int2& p) {
    position_ = p;
    side(p.y < Area_Y ? CharacterSide::Player : CharacterSide::Enemy);
}

void Slot::side(CharacterSide s) {
    side_ = s;
    if (s == CharacterSide::Player) allPlayerSlots.push_back(this);
}

BattleVec3 Slot::WorldPosition() const {
    return parentPosition ? *parentPosition + localPosition : localPosition;
}

bool Slot::Contains(BattleVec3 world) const {
    // The cell's art is centred on its position.
    BattleVec3 c = WorldPosition();
    // Edges count as inside: with 1.75 art, a point up to 0.875 from the centre on both axes is a
    // hit.
    return std::fabs(world.x - c.x) <= bounds.x * 0.5f &&
           std::fabs(world.y - c.y) <= bounds.y * 0.5f;
}

void Slot::SnapContent() {
    if (!content_) return;
    content_->position = WorldPosition() + kUnitOffset;
    content_->homePosition = content_->position;
}

}  // namespace mf
