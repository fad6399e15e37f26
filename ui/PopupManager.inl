#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/Popup.h"
#include "ui/PopupID.h"

namespace mf {

template <class T, class... A>
Popup* PopupManager::MakeOf(GameObject& parent, PopupID id, A&... collaborators) {
    GameObject* go = parent.scene().CreateGameObject(std::string(PopupIDName(id)), &parent.transform());
    go->SetActive(false);
    T* p = go->AddComponent<T>(collaborators...);
    p->popupID = id;
    p->stretch = true;
    p->Build();
    return p;
}

}  // namespace mf
