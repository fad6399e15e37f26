#pragma once

// Base of scene-wide services that are reached through `main`, the most recently created object
// of kind T (the content registry). T's constructor calls Created(this) and its destructor
// Destroyed(this): only there is `this` a whole T (a cast from this base while T is being built
// or torn down would point at an object that is not a T yet, or no longer).

#include "engine/Component.h"

namespace mf {

template <class T>
class SceneAssistant : public Component {
public:
    static inline T* main = nullptr;

protected:
    static void Created(T* self) { main = self; }
    static void Destroyed(T* self) {
        if (main == self) main = nullptr;
    }
};

}  // namespace mf
