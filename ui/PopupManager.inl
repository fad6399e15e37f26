#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/Popup.h"
#include "ui/PopupID.h"

namespace mf {

template <class T>
Popup* PopupManager::MakeOf(GameObject& parent, PopupID id) {
    GameObject* go = parent.scene().CreateGameObject(std::string(PopupIDName(id)), &parent.transform());
    go->SetActive(false);
    T* p = go->AddComponent<T>();
    p->popupID = id;
    p->stretch = true;
    p->Build();
    return p;
}

}  // namespace mf
