/*
 * Tells a 3:4 portrait screen from other shapes: 768 by 1024 passes, 1024 by 768 (1.33) does not.
 */
#include "ui/MenuScene.h"

#include <cmath>

#include "engine/Screen.h"

namespace mf {

bool MenuScene::IsTablet(int width, int height) {
    if (height <= 0) return false;
    double r = std::nearbyint(double(width) / double(height) * 100.0) / 100.0;  // ties to even
    return std::fabs(r - 0.75) < 1e-9;
}

bool MenuScene::IsTablet() {
    return IsTablet(Screen::width(), Screen::height());
}

}  // namespace mf
