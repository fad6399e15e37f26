#pragma once

// The two screen-shape questions the layout asks: a tall phone (height at least 2.1 times the
// width) and a 4:3 tablet. Plain arithmetic on the screen size, so it is tested without a window.

namespace mf {

class ThisPlatform {
public:
    // Height / width >= 2.1.
    static bool IsIphoneX(int width, int height);
    // Width / height, rounded to 3 decimals (ties to even), is 0.75.
    static bool IsTablet(int width, int height);

    // The same for the current screen size.
    static bool IsIphoneX();
    static bool IsTablet();
};

}  // namespace mf
