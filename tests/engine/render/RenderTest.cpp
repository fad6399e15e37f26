// Letterboxing, the triangle rasteriser behind screenshots, and the draw list's ordering,
// culling and bars, checked on real pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/LabelStacker.h"
#include "engine/render/PngWriter.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/Tessellator.h"
#include "engine/render/TriangleRasterizer.h"

namespace mf::test {
namespace {

// An RGBA buffer drawn through the rasteriser; text is only counted.
class BufferBackend : public IRenderBackend {
public:
    BufferBackend(int w, int h)
        : w_(w), h_(h), px(size_t(w) * size_t(h) * 4, 0), raster_(px.data(), w, h, w * 4) {}
    int PixelWidth() const override { return w_; }
    int PixelHeight() const override { return h_; }
    void Clear(Color c) override {
        Rgba8 k = ToRgba8(c);
        for (size_t i = 0; i < px.size(); i += 4)
            px[i] = k.r, px[i + 1] = k.g, px[i + 2] = k.b, px[i + 3] = k.a;
    }
    void Geometry(const std::vector<DrawVertex>& v, const std::vector<int>& idx) override {
        raster_.Fill(v, idx);
    }
    void Text(const TextDraw& t) override { texts.push_back(t); }
    void SetClip(const PixelRect* r) override { raster_.SetClip(r); }
    float MeasureText(const std::string& s, float size, bool) override {
        return float(s.size()) * size * 0.5f;
    }

    Rgba8 At(int x, int y) const {
        const std::uint8_t* p = &px[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    int w_, h_;
    std::vector<std::uint8_t> px;
    std::vector<TextDraw> texts;

private:
    TriangleRasterizer raster_;
};

TEST(ScreenLayoutTest, KeepsThePortraitShapeInAnyWindow) {
    struct Case {
        int sw, sh, pw, ph;
        PixelRect vp;
    } cases[] = {
        {540, 960, 540, 960, {0, 0, 540, 960}},         // the default window
        {540, 960, 1080, 1920, {0, 0, 1080, 1920}},     // the same on a high-DPI screen
        {1080, 1920, 1280, 1024, {352, 0, 576, 1024}},  // a landscape window: bars left and right
        {1536,
         2048,
         540,
         960,
         {0, 120, 540, 720}},  // a tablet shape in a phone window: bars above and below
        {1080, 2520, 540, 960, {64, 0, 411, 960}},  // a long phone
    };
    for (const auto& c : cases) {
        ScreenLayout l;
        l.Set(c.sw, c.sh, c.pw, c.ph);
        EXPECT_EQ(l.Viewport(), c.vp) << c.sw << "x" << c.sh << " in " << c.pw << "x" << c.ph;
        // The canvas is 960 units tall whatever the pixels, and maps back onto itself.
        EXPECT_FLOAT_EQ(l.CanvasHeight(), 960.0f);
        Vec2f corner = l.CanvasToPixel().Apply({l.CanvasWidth(), 960});
        EXPECT_NEAR(corner.x, float(c.vp.x + c.vp.w), 1.0f);
        EXPECT_NEAR(corner.y, float(c.vp.y + c.vp.h), 1.0f);
        Vec2f back = l.PixelToCanvas(l.CanvasToPixel().Apply({100, 700}));
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 700, 1e-3);
    }
}

TEST(TriangleRasterizerTest, SharedEdgesCoverEachPixelOnceAndTheClipHolds) {
    std::vector<std::uint8_t> px(16 * 16 * 4, 0);
    TriangleRasterizer r(px.data(), 16, 16, 16 * 4);
    // A square of two half-transparent triangles: a seam would show twice the blend.
    Rgba8 half{255, 0, 0, 128};
    std::vector<DrawVertex> v{{2, 2, half}, {14, 2, half}, {14, 14, half}, {2, 14, half}};
    r.Fill(v, {0, 1, 2, 0, 2, 3});
    std::set<int> reds;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int red = px[size_t(y * 16 + x) * 4];
            bool inSquare = x >= 2 && x < 14 && y >= 2 && y < 14;
            EXPECT_EQ(red, inSquare ? 128 : 0) << x << "," << y;
        }
    // Clipped to the left half, an opaque fill stops at the clip's edge.
    PixelRect clip{0, 0, 8, 16};
    r.SetClip(&clip);
    Rgba8 blue{0, 0, 255, 255};
    std::vector<DrawVertex> w{{0, 0, blue}, {16, 0, blue}, {16, 16, blue}, {0, 16, blue}};
    r.Fill(w, {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(px[size_t(5 * 16 + 7) * 4 + 2], 255);
    EXPECT_EQ(px[size_t(5 * 16 + 8) * 4 + 2], 0);
    // Out-of-range indices are skipped, not read.
    r.Fill(w, {0, 1, 9});
}

TEST(TriangleRasterizerTest, InterpolatesColourAcrossATriangle) {
    std::vector<std::uint8_t> px(64 * 4 * 4, 0);
    TriangleRasterizer r(px.data(), 64, 4, 64 * 4);
    Rgba8 black{0, 0, 0, 255}, white{255, 255, 255, 255};
    std::vector<DrawVertex> v{{0, 0, black}, {64, 0, white}, {64, 4, white}, {0, 4, black}};
    r.Fill(v, {0, 1, 2, 0, 2, 3});
    int left = px[size_t(1 * 64 + 1) * 4], mid = px[size_t(1 * 64 + 32) * 4],
        right = px[size_t(1 * 64 + 62) * 4];
    EXPECT_LT(left, 16);
    EXPECT_NEAR(mid, 129, 6);
    EXPECT_GT(right, 240);
    // Corners that no single plane fits (black, white, black, white) are drawn as the two
    // triangles they are: the fourth corner keeps its own white.
    std::fill(px.begin(), px.end(), 0);
    std::vector<DrawVertex> w{{0, 0, black}, {64, 0, white}, {64, 4, black}, {0, 4, white}};
    r.Fill(w, {0, 1, 2, 0, 2, 3});
    EXPECT_GT(px[size_t(3 * 64 + 1) * 4], 180);
    EXPECT_GT(px[size_t(0 * 64 + 62) * 4], 180);
}

TEST(TriangleRasterizerTest, AQuadAndATriangleSharingASlopedEdgeCoverEachPixelOnce) {
    // A see-through quad and a triangle along its slanted right edge: no pixel where they meet
    // is blended twice or left out, whether the quad is drawn in one pass (its two triangles
    // given as a fan) or as two triangles.
    for (bool onePass : {true, false}) {
        std::vector<std::uint8_t> px(24 * 16 * 4, 0);
        TriangleRasterizer r(px.data(), 24, 16, 24 * 4);
        Rgba8 half{255, 0, 0, 128};
        std::vector<DrawVertex> v{
            {2, 2, half}, {10.3f, 2, half}, {14.7f, 14, half}, {2, 14, half}, {21, 2, half}};
        r.Fill(v, onePass ? std::vector<int>{0, 1, 2, 0, 2, 3, 1, 4, 2}
                          : std::vector<int>{0, 1, 2, 2, 3, 0, 1, 4, 2});
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                // The union: (2, 2), (21, 2), (14.7, 14), (2, 14).
                float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                bool inside =
                    cy >= 2 && cy < 14 && cx >= 2 && cx < 21 + (cy - 2) * (14.7f - 21) / 12;
                EXPECT_EQ(int(px[size_t(y * 24 + x) * 4]), inside ? 128 : 0)
                    << x << "," << y << (onePass ? " one pass" : " two triangles");
            }
    }
}

TEST(DrawListTest, LayersOrderTheFrameAndBarsMaskOutsideTheViewport) {
    BufferBackend b(100, 100);
    DrawList l;
    l.SetSpace(DrawSpace::Screen);
    l.SetLayer(2, 0);
    l.Rect(10, 10, 40, 40, Color(1, 0, 0, 1));  // submitted first, but on the higher layer
    l.SetLayer(1, 0);
    l.Rect(10, 10, 40, 40, Color(0, 0, 1, 1));
    l.Rect(5000, 5000, 10, 10, Color(0, 1, 0, 1));  // far off screen: culled, harmless
    l.Text({30, 80}, 20, "hi", Color(1, 1, 1, 1));
    Affine2 id;
    l.Flush(b, id, id, Color(0, 1, 0, 1), PixelRect{0, 0, 100, 90});
    EXPECT_EQ(b.At(30, 30), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(b.At(80, 50), (Rgba8{0, 255, 0, 255}));  // the clear colour inside the viewport
    EXPECT_EQ(b.At(50, 95), (Rgba8{0, 0, 0, 255}));    // the bar below it
    ASSERT_EQ(b.texts.size(), 1u);
    EXPECT_FLOAT_EQ(b.texts[0].x, 30);
}

// A line given a room is drawn smaller only when it would be wider, and then fits it at the
// pixel scale of the flush (this backend measures half the size per character).
TEST(DrawListTest, ALineWiderThanItsRoomShrinksToFitIt) {
    BufferBackend b(200, 200);
    DrawList l;
    l.SetSpace(DrawSpace::Screen);
    l.Text({50, 20}, 20, "12.35M", Color(1, 1, 1, 1), TextAlign::Left, true, false, 100);
    l.Text({50, 60}, 20, "BOSS CHALLENGE", Color(1, 1, 1, 1), TextAlign::Center, true, true, 100);
    l.Text({50, 100}, 20, "BOSS CHALLENGE", Color(1, 1, 1, 1));  // no room given: as it is
    l.Flush(b, Affine2{}, Affine2::Scale(2, 2), Color(0, 0, 0, 1), PixelRect{0, 0, 200, 200});
    ASSERT_EQ(b.texts.size(), 3u);
    EXPECT_FLOAT_EQ(b.texts[0].sizePx, 40);  // 6 characters at 40 px: 120 of 200 px
    // An outlined line fits with its outline (a twelfth of the size on each side).
    const float rim = 2 * std::max(1.0f, std::floor(b.texts[1].sizePx / 12));
    EXPECT_LE(b.MeasureText("BOSS CHALLENGE", b.texts[1].sizePx, true) + rim, 200.0f);
    EXPECT_GE(b.texts[1].sizePx, 27);
    EXPECT_TRUE(b.texts[1].outline);
    EXPECT_FLOAT_EQ(b.texts[2].sizePx, 40);
}

// A wrapped line too wide for its room is broken at its blanks into lines around its middle,
// each word in its own colour (a word may straddle two runs); one that fits stays whole.
TEST(DrawListTest, AWrappedLineBreaksAtItsBlanksIntoLinesThatFit) {
    BufferBackend b(200, 200);
    DrawList l;
    l.SetSpace(DrawSpace::Screen);
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    l.Text({100, 100}, 10, {{"aaaa bb", red}, {"bb cccc", blue}}, TextAlign::Center, true, false,
           50, true);
    l.Text({100, 150}, 10, "short one", red, TextAlign::Center, true, false, 50, true);
    l.Flush(b, Affine2{}, Affine2{}, Color(0, 0, 0, 1), PixelRect{0, 0, 200, 200});
    ASSERT_EQ(b.texts.size(), 3u);
    ASSERT_EQ(b.texts[0].runs.size(), 2u);
    EXPECT_EQ(b.texts[0].runs[0].text, "aaaa bb");
    EXPECT_EQ(b.texts[0].runs[0].color, red);
    EXPECT_EQ(b.texts[0].runs[1].text, "bb");
    EXPECT_EQ(b.texts[0].runs[1].color, blue);
    ASSERT_EQ(b.texts[1].runs.size(), 1u);
    EXPECT_EQ(b.texts[1].runs[0].text, "cccc");
    EXPECT_FLOAT_EQ(b.texts[0].y, 94);  // two lines 12 apart around 100
    EXPECT_FLOAT_EQ(b.texts[1].y, 106);
    EXPECT_FLOAT_EQ(b.texts[0].sizePx, 10);
    EXPECT_EQ(b.texts[2].runs[0].text, "short one");
    EXPECT_FLOAT_EQ(b.texts[2].y, 150);
}

TEST(PngWriterTest, WritesAPngOfTheGivenSize) {
    std::vector<std::uint8_t> rgba(3 * 2 * 4, 200);
    std::string path = ::testing::TempDir() + "mf_png_test.png", err;
    ASSERT_TRUE(PngWriter::Write(path, rgba.data(), 3, 2, &err)) << err;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 12, "IHDR", 4), 0);
    EXPECT_EQ(bytes[19], 3);  // width, big-endian
    EXPECT_EQ(bytes[23], 2);  // height
    EXPECT_FALSE(PngWriter::Write("/nonexistent-dir/x.png", rgba.data(), 3, 2, &err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace mf::test

namespace mf::test {

TEST(LabelStackerTest, OverlappingLabelsStackBelowTheEarlierOnesAndClearOnesStay) {
    LabelStacker s;
    // Two hits at the same spot, then a third: each goes just below the one before.
    EXPECT_EQ(s.Place({1, 2}, 2, 0.5f), Vec2f(1, 2));
    Vec2f b = s.Place({1, 2}, 2, 0.5f);
    Vec2f c = s.Place({1.5f, 2.1f}, 2, 0.5f);
    EXPECT_FLOAT_EQ(b.y, 1.5f);
    EXPECT_FLOAT_EQ(c.y, 1.0f);  // past both earlier labels, not just the first it met
    EXPECT_FLOAT_EQ(c.x, 1.5f);
    // Side by side but clear, or touching edges only: left where asked.
    EXPECT_EQ(s.Place({3.0f, 2}, 2, 0.5f), Vec2f(3.0f, 2));
    EXPECT_EQ(s.Place({1, 2.5f}, 2, 0.5f), Vec2f(1, 2.5f));
    s.Clear();
    EXPECT_EQ(s.Place({1, 2}, 2, 0.5f), Vec2f(1, 2));
}

}  // namespace mf::test
