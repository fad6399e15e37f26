// The screenshot renderer: SDL's software renderer on a memory surface with our triangles and
// SDL2_ttf text, drawn in submission order, saved as PNG; no window needed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <set>
#include <string>

#include "backends/sdl2/SdlOffscreen.h"
#include "engine/render/DrawList.h"

namespace mf::test {
namespace {

struct Px {
    std::uint8_t r, g, b;
    bool operator==(const Px&) const = default;
};

Px At(const std::vector<std::uint8_t>& px, int w, int x, int y) {
    const std::uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

int CountColour(const std::vector<std::uint8_t>& px, int w, int x0, int y0, int x1, int y1, Px c) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += At(px, w, x, y) == c;
    return n;
}

TEST(OffscreenTest, DrawsShapesAndTextInOrderAndSavesAPicture) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SdlOffscreen off(200, 100);
    ASSERT_TRUE(off.Ok());
    DrawList l;
    l.SetSpace(DrawSpace::Screen);
    l.SetLayer(0, 0);
    l.Text({50, 50}, 40, "MMM", Color(1, 1, 1, 1), TextAlign::Center, true);  // left: text alone
    l.Text({150, 50}, 40, "MMM", Color(1, 1, 1, 1), TextAlign::Center, true);
    l.SetLayer(1, 0);
    l.Rect(110, 20, 80, 60, Color(1, 0, 0, 1));  // right: a shape drawn after the text covers it
    l.Circle({20, 15}, 8, Color(0, 0, 1, 1));
    Affine2 id;
    l.Flush(off.Backend(), id, id, Color(0, 0.5f, 0, 1), PixelRect{0, 0, 200, 100});
    auto px = off.Pixels();
    const Px green{0, 128, 0}, white{255, 255, 255}, red{255, 0, 0};
    EXPECT_GT(CountColour(px, 200, 10, 20, 90, 80, white), 50) << "the text is drawn";
    EXPECT_EQ(CountColour(px, 200, 112, 22, 188, 78, red), 76 * 56)
        << "text queued first stays below";
    EXPECT_EQ(At(px, 200, 20, 15), (Px{0, 0, 255}));
    EXPECT_EQ(At(px, 200, 100, 95), green);
    // Soft edges: the circle's rim blends into the ground rather than stepping from blue to green.
    std::set<int> rim;
    for (int x = 10; x <= 13; ++x) rim.insert(At(px, 200, x, 15).b);
    EXPECT_GE(rim.size(), 2u);

    std::string path = ::testing::TempDir() + "mf_offscreen.png", err;
    ASSERT_TRUE(off.SavePng(path, &err)) << err;
    EXPECT_FALSE(off.SavePng("/nonexistent-dir/shot.png", &err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace mf::test
