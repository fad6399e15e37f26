// The menu scene of the scene list. This game never loads it (the battle scene is the main
// screen); it keeps the screen-shape test the HUD uses.
#pragma once

#include "ui/BaseScene.h"

namespace mf {

class MenuScene : public BaseScene {
public:
    MenuScene() { sceneName = SceneName::MenuScene; }
    // Width divided by height, rounded to 2 decimals (ties to even), is 0.75 (a 4:3 tablet).
    static bool IsTablet();
    static bool IsTablet(int width, int height);
};

}  // namespace mf
