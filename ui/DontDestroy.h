// Marks an object kept across scene loads (from the moment its scene starts).
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace mf {

class DontDestroy : public Component {
public:
    void Start() override {
        Transform* t = &gameObject().transform();
        while (t->parent()) t = t->parent();
        SceneManager::DontDestroyOnLoad(&t->gameObject());
    }
};

}  // namespace mf
