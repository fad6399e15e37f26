/*
 * Rasterises glyphs from a regular and a bold TrueType font and caches them by character, size,
 * weight and outline. Until Load succeeds, Get returns an empty glyph and the measuring methods
 * return zeros. Text is decoded with NextCodepoint, and each character is then looked up with Get,
 * as Measure does while adding kerning. A full cache is emptied whole, so a reference from Get
 * must not be kept across another Get or a Load.
 */
#include "backends/web/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace mf {

namespace {
// Glyphs of every size and outline kept before the cache starts afresh (a few MB at most).
constexpr size_t kMaxGlyphs = 4096;
// The largest size that fits the ten bits it has in the cache key.
constexpr int kMaxSize = 1023;
constexpr int kMaxOutline = 63;
}  // namespace

// The info points into the data, so the bytes must stay in place as long as it is used.
struct GlyphCache::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

GlyphCache::GlyphCache() = default;
GlyphCache::~GlyphCache() = default;

std::string GlyphCache::DefaultPath(bool bold) {
    std::string dir = "/usr/share/fonts/truetype/dejavu";
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("MF_FONT_DIR"); env && *env) dir = env;
    return dir + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

bool GlyphCache::Load(const std::string& regularPath, const std::string& boldPath,
                      std::string* error) {
    const std::string* paths[2] = {&regularPath, &boldPath};
    // Both fonts are built aside and moved in together, so a failure leaves the previous fonts and
    // their glyphs in use.
    std::unique_ptr<Font> loaded[2];
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(*paths[i], std::ios::binary | std::ios::ate);
        auto font = std::make_unique<Font>();
        // One read of the whole file (a byte at a time costs a browser tens of milliseconds).
        const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
        if (size > 0) {
            font->data.resize(size_t(size));
            in.seekg(0);
            if (!in.read(reinterpret_cast<char*>(font->data.data()), size)) font->data.clear();
        }
        // A missing, empty or half-read file leaves no data and ends in the same error as a bad
        // font.
        int offset = font->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
            if (error) *error = *paths[i] + ": cannot read it as a TrueType font";
            return false;
        }
        loaded[i] = std::move(font);
    }
    fonts_[0] = std::move(loaded[0]);
    fonts_[1] = std::move(loaded[1]);
    // These glyphs were drawn from the fonts just replaced.
    cache_.clear();
    return true;
}

bool GlyphCache::loaded() const {
    return fonts_[0] && fonts_[1];
}

// The position must lie inside the text. At least one byte is consumed, so a loop over the text
// ends. A broken sequence gives U+FFFD, and the byte that broke it is left to be decoded next.
char32_t GlyphCache::NextCodepoint(std::string_view s, size_t* pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte((*pos)++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, leaving 2;
    // the next bytes make it 0x82 and then 0x20AC, the euro sign.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (*pos >= s.size() || (byte(*pos) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte((*pos)++) & 0x3F);
    }
    return cp > 0x10FFFF ? 0xFFFD : cp;
}

const GlyphCache::Glyph& GlyphCache::Get(char32_t cp, int sizePx, bool bold, int outline) {
    static const Glyph kNone;
    if (!loaded()) return kNone;
    sizePx = std::clamp(sizePx, 1, kMaxSize);
    outline = std::clamp(outline, 0, kMaxOutline);
    cp = std::min<char32_t>(cp, 0x1FFFFF);
    // The character takes bits 0 to 20, the size 21 to 30, bold bit 31 and the outline the bits
    // from 32. The clamps above keep the fields from running into each other.
    const std::uint64_t key = std::uint64_t(cp) | std::uint64_t(sizePx) << 21 |
                              std::uint64_t(bold) << 31 | std::uint64_t(outline) << 32;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (cache_.size() >= kMaxGlyphs) cache_.clear();

    const stbtt_fontinfo& info = fonts_[bold ? 1 : 0]->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, float(sizePx));
    int index = stbtt_FindGlyphIndex(&info, int(cp));
    Glyph g;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
    // Set even when there is nothing to draw, since a space still moves the pen.
    g.advance = float(adv) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int bw = std::max(0, x1 - x0), bh = std::max(0, y1 - y0);
    std::vector<std::uint8_t> base(size_t(bw) * size_t(bh));
    if (bw > 0 && bh > 0)
        stbtt_MakeGlyphBitmap(&info, base.data(), bw, bh, bw, scale, scale, index);
    if (outline == 0) {
        g.w = bw, g.h = bh, g.x = x0, g.y = y0;
        g.alpha = std::move(base);
    } else if (bw > 0 && bh > 0) {
        // Grown by a disc of the outline's radius: each pixel takes the strongest coverage
        // within reach.
        g.w = bw + 2 * outline, g.h = bh + 2 * outline;
        // Moved out by the outline, so that outlined and plain glyphs line up when drawn from the
        // same pen position.
        g.x = x0 - outline, g.y = y0 - outline;
        g.alpha.assign(size_t(g.w) * size_t(g.h), 0);
        // Close to the square of the outline plus a half, which rounds the disc. For outline 2 the
        // limit is 6: offset (2, 1) gives 5 and is in, (2, 2) gives 8 and is out.
        const int r2 = outline * outline + outline;
        for (int sy = 0; sy < bh; ++sy)
            for (int sx = 0; sx < bw; ++sx) {
                std::uint8_t a = base[size_t(sy) * size_t(bw) + size_t(sx)];
                // Zero coverage cannot raise a maximum, so its whole disc is skipped.
                if (!a) continue;
                for (int dy = -outline; dy <= outline; ++dy)
                    for (int dx = -outline; dx <= outline; ++dx) {
                        if (dx * dx + dy * dy > r2) continue;
                        // Stays in bounds because the bitmap has the outline's width to spare on
                        // each side.
                        std::uint8_t& d = g.alpha[size_t(sy + outline + dy) * size_t(g.w) +
                                                  size_t(sx + outline + dx)];
                        d = std::max(d, a);
                    }
            }
    }
    return cache_.emplace(key, std::move(g)).first->second;
}

GlyphCache::Metrics GlyphCache::LineMetrics(int sizePx, bool bold) const {
    if (!loaded()) return {};
    const stbtt_fontinfo& info = fonts_[bold ? 1 : 0]->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, float(std::clamp(sizePx, 1, kMaxSize)));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Descent is normally negative, as it lies below the baseline; the font's line gap is left
    // out.
    return {float(ascent) * scale, float(descent) * scale};
}

float GlyphCache::Kern(char32_t left, char32_t right, int sizePx, bool bold) const {
    if (!loaded()) return 0;
    const stbtt_fontinfo& info = fonts_[bold ? 1 : 0]->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, float(std::clamp(sizePx, 1, kMaxSize)));
    // The kerning comes in font units, and the scale turns it into pixels.
    return float(stbtt_GetCodepointKernAdvance(&info, int(left), int(right))) * scale;
}

float GlyphCache::Measure(std::string_view s, int sizePx, bool bold) {
    float w = 0;
    char32_t prev = 0;
    for (size_t pos = 0; pos < s.size();) {
        char32_t cp = NextCodepoint(s, &pos);
        // Zero means there is no left neighbour yet, so kerning starts with the second character:
        // "AV" is A's advance, the pair's kerning and V's advance.
        if (prev) w += Kern(prev, cp, sizePx, bold);
        // Get may rasterise and cache the glyph, so measuring also fills the cache; the advance is
        // read at once, before another call can clear it.
        w += Get(cp, sizePx, bold).advance;
        prev = cp;
    }
    return w;
}

}  // namespace mf
