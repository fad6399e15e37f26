/*
 * Answers from the ratio of the two sides alone; the overloads without arguments feed the current
 * Screen size to the ones that take it.
 */
#include "services/ThisPlatform.h"

#include <cmath>

#include "engine/Screen.h"

namespace mf {

bool ThisPlatform::IsIphoneX(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    return static_cast<float>(height) / static_cast<float>(width) >= 2.1f;
}

bool ThisPlatform::IsTablet(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    float ratio = static_cast<float>(width) / static_cast<float>(height);
    // 1000 by 1333 gives 0.7502, which becomes 0.75; 0.75 is exact in binary, so the == below can
    // hold.
    double r = std::nearbyint(static_cast<double>(ratio) * 1000.0) / 1000.0;  // ties to even
    return static_cast<float>(r) == 0.75f;
}

bool ThisPlatform::IsIphoneX() {
    return IsIphoneX(Screen::width(), Screen::height());
}

bool ThisPlatform::IsTablet() {
    return IsTablet(Screen::width(), Screen::height());
}

}  // namespace mf
