// Seasonal decorations: groups of objects shown only in a build of their theme (the snow and
// caps of a Noel build), switched when the object that holds the list is enabled.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "ui/SceneName.h"

namespace mf {

class GameObject;

struct ThemeItems {
    Theme theme = Theme::Normal;
    std::vector<GameObject*> listObjects;
};

class Theme_UI : public Component {
public:
    std::vector<ThemeItems> themeObjectsList;

    void OnEnable() override;
    void SetActive(bool on);
};

}  // namespace mf
