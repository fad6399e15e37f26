// The game's text for the software canvas: DejaVu Sans (regular and bold, from the Debian fonts
// package) read with stb_truetype, each glyph rendered once per pixel size (and once more grown
// by the outline's width) and kept as an alpha bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mf {

class GlyphCache {
public:
    struct Glyph {
        int w = 0, h = 0;
        int x = 0, y = 0;  // top-left corner from the pen position on the baseline
        float advance = 0;
        std::vector<std::uint8_t> alpha;  // w x h coverage
    };
    struct Metrics {
        float ascent = 0, descent = 0;  // pixels above (positive) and below (negative) the line
    };

    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Reads both font files; false with *error set when either cannot be read or is no font.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string* error);
    bool loaded() const;

    const Glyph& Get(char32_t codepoint, int sizePx, bool bold, int outlinePx = 0);
    Metrics LineMetrics(int sizePx, bool bold) const;
    // Kerning between two glyphs, pixels.
    float Kern(char32_t left, char32_t right, int sizePx, bool bold) const;
    // Width of a line of UTF-8 text, pixels.
    float Measure(std::string_view utf8, int sizePx, bool bold);

    // Decodes the next code point of UTF-8 text at *pos (a malformed byte gives U+FFFD).
    static char32_t NextCodepoint(std::string_view s, size_t* pos);
    // The default font files (the Debian package's; MF_FONT_DIR overrides their folder).
    static std::string DefaultPath(bool bold);

private:
    struct Font;
    std::unique_ptr<Font> fonts_[2];
    std::unordered_map<std::uint64_t, Glyph> cache_;
};

}  // namespace mf
