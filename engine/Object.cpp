/*
 * Backs object handles with a table of slots, each holding a pointer and a generation.
 * Construction acquires a slot, destruction releases it, and Resolve returns the pointer only
 * while the generations match.
 */
#include "engine/Object.h"

#include <vector>

namespace mf {

namespace {
struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
std::vector<HandleSlot>& Slots() {
    static std::vector<HandleSlot> slots(1);  // slot 0 is never used
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

void Acquire(Object* o, uint32_t& slot, uint32_t& generation) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    HandleSlot& s = slots[slot];
    s.object = o;
    // Zero is skipped on wrap-around, so no live object has generation 0.
    if (++s.generation == 0) s.generation = 1;
    generation = s.generation;
}

void Release(uint32_t slot) {
    auto& slots = Slots();
    if (slot == 0 || slot >= slots.size()) return;
    slots[slot].object = nullptr;
    // Bumping here makes old handles stale at once, before the slot is reused. The first object
    // gets slot 1, generation 1; release makes it 2, and the next owner gets 3.
    if (++slots[slot].generation == 0) slots[slot].generation = 1;
    FreeSlots().push_back(slot);
}
}  // namespace

Object::Object() {
    Acquire(this, slot_, generation_);
}

Object::~Object() {
    Release(slot_);
}

void Object::RenewHandle() {
    // The slot just freed is on top of the free list, so the object gets the same slot back with a
    // newer generation.
    Release(slot_);
    Acquire(this, slot_, generation_);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    const auto& slots = Slots();
    if (slot == 0 || slot >= slots.size()) return nullptr;
    const HandleSlot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace mf
