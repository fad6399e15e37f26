#include "services/ThisPlatform.h"

#include <gtest/gtest.h>

#include "engine/Screen.h"

namespace mf::test {

TEST(ThisPlatformTest, ScreenShapes) {
    struct Case {
        int w, h;
        bool tall, tablet;
    } cases[] = {
        {1125, 2436, true, false},  // 2.165
        {1080, 2268, true, false},  // exactly 2.1
        {1080, 2267, false, false}, {1080, 1920, false, false}, {768, 1024, false, true},
        {1536, 2048, false, true},  {1000, 1334, false, true},  // 0.7496 -> 0.750
        {1000, 1336, false, false},  // 0.7485 -> 0.749 (two decimals would call it a tablet)
        {1000, 1332, false, false},  // 0.7508 -> 0.751
        {1024, 768, false, false},   // landscape
        {0, 1280, false, false},    {720, 0, false, false},     {-720, -960, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThisPlatform::IsIphoneX(c.w, c.h), c.tall) << c.w << "x" << c.h;
        EXPECT_EQ(ThisPlatform::IsTablet(c.w, c.h), c.tablet) << c.w << "x" << c.h;
    }
}

TEST(ThisPlatformTest, ReadsTheCurrentScreen) {
    int w = Screen::width(), h = Screen::height();
    Screen::SetSize(1125, 2436);
    EXPECT_TRUE(ThisPlatform::IsIphoneX());
    EXPECT_FALSE(ThisPlatform::IsTablet());
    Screen::SetSize(768, 1024);
    EXPECT_FALSE(ThisPlatform::IsIphoneX());
    EXPECT_TRUE(ThisPlatform::IsTablet());
    Screen::SetSize(w, h);
}

}  // namespace mf::test
