// Base of everything that lives in a scene (objects and components): gives each a slot in a
// generation-checked table so that game code can hold a Ref that turns null when the thing is
// destroyed, instead of a dangling pointer.
#pragma once

#include <cstdint>

namespace mf {

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique per live object; a destroyed object's id is never handed out again.
    uint64_t GetInstanceID() const { return (uint64_t(generation_) << 32) | slot_; }
    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

    // Gives this object a fresh handle: every Ref taken before now resolves to null. Pools call
    // it when an instance goes back, so stale holders cannot act on the next user's object.
    void RenewHandle();

    // The live object behind (slot, generation), or nullptr.
    static Object* Resolve(uint32_t slot, uint32_t generation);

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace mf
