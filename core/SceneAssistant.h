#pragma once

// Base of scene-wide services that are reached through `main`, the most recently created object
// of kind T (the content registry, the audio assistant).

#include "engine/Component.h"

namespace mf {

template <class T>
class SceneAssistant : public Component {
public:
    static inline T* main = nullptr;

    SceneAssistant() { main = static_cast<T*>(this); }
    ~SceneAssistant() override {
        if (main == static_cast<T*>(this)) main = nullptr;
    }
};

}  // namespace mf
