// A safe handle to a scene object or component: resolves to nullptr once the target has been
// destroyed (or its handle renewed by a pool). Cheap to copy; compare by target identity.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/Object.h"

namespace mf {

class GameObject;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* target) {        // NOLINT: taking a Ref from a pointer is the common case
        if (target) {
            const Object* o = static_cast<const Object*>(target);
            slot_ = o->handleSlot();
            generation_ = o->handleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : slot_(other.slot()), generation_(other.generation()) {}  // NOLINT

    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(slot_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    void Reset() { slot_ = generation_ = 0; }

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

using ObjectRef = Ref<GameObject>;

}  // namespace mf
