// The browser's software canvas: text from the font files lands where it is anchored, in its
// colour, inside the clip only; UTF-8 is decoded without reading past a broken sequence.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "backends/web/GlyphCache.h"
#include "backends/web/WebCanvas.h"

namespace mf {
namespace {

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    long inked = 0;
};

// The bounding box of the pixels that differ from the background colour.
Box Inked(const WebCanvas& c, std::uint8_t bg) {
    Box b;
    for (int y = 0; y < c.PixelHeight(); ++y)
        for (int x = 0; x < c.PixelWidth(); ++x) {
            const std::uint8_t* p =
                c.Pixels() + (size_t(y) * size_t(c.PixelWidth()) + size_t(x)) * 4;
            if (p[0] == bg && p[1] == bg && p[2] == bg) continue;
            ++b.inked;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
        }
    return b;
}

class WebCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(
            glyphs.Load(GlyphCache::DefaultPath(false), GlyphCache::DefaultPath(true), &error))
            << error;
    }
    TextDraw Line(const std::string& s, float x, float y, TextAlign align) {
        TextDraw t;
        t.runs = {{s, Color(1, 0, 0, 1)}};
        t.x = x, t.y = y, t.sizePx = 24, t.align = align;
        return t;
    }
    GlyphCache glyphs;
};

TEST_F(WebCanvasTest, TextIsDrawnAtItsAnchorInItsColour) {
    WebCanvas c(glyphs, 200, 60);
    c.Clear(Color(0, 0, 0, 1));
    c.Text(Line("MERGE 42", 100, 30, TextAlign::Center));
    const Box b = Inked(c, 0);
    ASSERT_GT(b.inked, 100);
    // Centred on x = 100 and on the line's middle y = 30, a text of about its measured width.
    const float w = c.MeasureText("MERGE 42", 24, false);
    EXPECT_NEAR((b.x0 + b.x1) / 2.0, 100, 3);
    EXPECT_NEAR((b.y0 + b.y1) / 2.0, 30, 4);
    EXPECT_NEAR(b.x1 - b.x0 + 1, w, 4);
    const std::uint8_t* p = c.Pixels() + (size_t(30) * 200 + size_t(b.x0 + 1)) * 4;
    EXPECT_EQ(p[1], 0);  // red text: no green anywhere
    EXPECT_EQ(p[3], 255);
    EXPECT_GT(c.MeasureText("MERGE 42", 24, true), w);  // bold is wider
}

TEST_F(WebCanvasTest, AlignmentAndOutlineAndClip) {
    WebCanvas c(glyphs, 200, 60);
    c.Clear(Color(0, 0, 0, 1));
    c.Text(Line("Left", 10, 30, TextAlign::Left));
    EXPECT_NEAR(Inked(c, 0).x0, 10, 3);
    c.Clear(Color(0, 0, 0, 1));
    c.Text(Line("Right", 190, 30, TextAlign::Right));
    EXPECT_NEAR(Inked(c, 0).x1, 190, 3);

    // An outline grows the inked area around the same text.
    c.Clear(Color(0, 0, 0, 1));
    TextDraw plain = Line("Gold", 100, 30, TextAlign::Center);
    c.Text(plain);
    const long plainInk = Inked(c, 0).inked;
    c.Clear(Color(0, 0, 0, 1));
    TextDraw outlined = plain;
    outlined.outline = true;
    outlined.outlineColor = Color(1, 1, 1, 1);
    c.Text(outlined);
    EXPECT_GT(Inked(c, 0).inked, plainInk + 50);

    // Nothing is drawn outside the clip rectangle.
    c.Clear(Color(0, 0, 0, 1));
    PixelRect clip{0, 0, 100, 60};
    c.SetClip(&clip);
    c.Text(plain);
    const Box b = Inked(c, 0);
    EXPECT_GT(b.inked, 0);
    EXPECT_LT(b.x1, 100);
    c.SetClip(nullptr);
}

TEST(GlyphCacheTest, DecodesUtf8AndReplacesBrokenSequences) {
    struct Case {
        std::string text;
        std::vector<char32_t> want;
    };
    const Case cases[] = {
        {"A", {U'A'}},
        {"\xC3\xA9", {0xE9}},                    // é
        {"\xE2\x82\xAC!", {0x20AC, U'!'}},       // €!
        {"\xF0\x9F\x92\xB0", {0x1F4B0}},         // a money bag
        {"\xE2\x82", {0xFFFD}},                  // cut short at the end
        {"\xC0\x41", {0xFFFD, U'A'}},            // no such lead byte
        {"\xE2\x41\x42", {0xFFFD, U'A', U'B'}},  // a continuation missing
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        for (size_t pos = 0; pos < c.text.size();)
            got.push_back(GlyphCache::NextCodepoint(c.text, &pos));
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(GlyphCacheTest, AFileThatIsNoFontIsRefusedWithItsName) {
    const auto path = std::filesystem::temp_directory_path() / "mf-not-a-font.ttf";
    std::ofstream(path) << "not a font";
    GlyphCache g;
    std::string error;
    EXPECT_FALSE(g.Load(path.string(), path.string(), &error));
    EXPECT_NE(error.find(path.string()), std::string::npos);
    EXPECT_FALSE(g.Load("/no/such/font.ttf", path.string(), &error));
    EXPECT_FALSE(g.loaded());
    // Without fonts, text measures and draws nothing rather than failing.
    WebCanvas c(g, 10, 10);
    EXPECT_EQ(c.MeasureText("x", 12, false), 0);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace mf
