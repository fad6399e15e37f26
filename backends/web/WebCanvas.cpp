/*
 * Draws triangles and text into one RGBA byte buffer held in memory. Geometry hands the buffer to
 * a rasteriser made for that call; Text lays out its runs and passes each to DrawRun, which walks
 * the code points, fetches glyphs from the shared cache and has Blit blend them in. The clip set
 * by SetClip stays in force for later triangles and glyphs until it is replaced or cleared, while
 * Clear ignores it.
 */
#include "backends/web/WebCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/TriangleRasterizer.h"

namespace mf {

WebCanvas::WebCanvas(GlyphCache& glyphs, int width, int height) : glyphs_(glyphs) {
    Resize(width, height);
}

void WebCanvas::Resize(int width, int height) {
    // The floor of 1 keeps the buffer from being empty, and Clear relies on that when it writes
    // the first pixel without a check.
    w_ = std::max(width, 1);
    h_ = std::max(height, 1);
    pixels_.assign(size_t(w_) * size_t(h_) * 4, 0);
}

void WebCanvas::Clear(Color color) {
    // The page's canvas is opaque: a clear always leaves whole pixels.
    Rgba8 c = ToRgba8(color);
    std::uint8_t* p = pixels_.data();
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    // The first pixel copied onto the rest in doubling blocks: a few large copies.
    for (size_t done = 4; done < pixels_.size();) {
        // n never exceeds done, so source and target cannot overlap. With three pixels (12 bytes)
        // it copies 4 bytes, then the 4 that remain.
        const size_t n = std::min(done, pixels_.size() - done);
        std::memcpy(p + done, p, n);
        done += n;
    }
}

void WebCanvas::Geometry(const std::vector<DrawVertex>& v, const std::vector<int>& idx) {
    if (v.empty() || idx.empty()) return;
    TriangleRasterizer raster(pixels_.data(), w_, h_, w_ * 4);
    raster.SetClip(clipped_ ? &clip_ : nullptr);
    raster.Fill(v, idx);
}

void WebCanvas::SetClip(const PixelRect* rect) {
    // The rectangle is copied, so the caller's need not outlive the call; null turns clipping off.
    clipped_ = rect != nullptr;
    if (rect) clip_ = *rect;
}

float WebCanvas::MeasureText(const std::string& text, float sizePx, bool bold) {
    if (text.empty()) return 0;
    // Rounds the size just as Text does, so measured and drawn widths refer to the same glyph
    // size.
    return glyphs_.Measure(text, std::max(1, int(std::lround(sizePx))), bold);
}

// Blends one glyph, its top-left corner at (gx, gy), after cutting it to the buffer and the clip.
// A glyph wholly outside leaves an empty range and draws nothing.
void WebCanvas::Blit(const GlyphCache::Glyph& g, int gx, int gy, Rgba8 color) {
    int x0 = std::max(gx, 0), y0 = std::max(gy, 0);
    int x1 = std::min(gx + g.w, w_), y1 = std::min(gy + g.h, h_);
    if (clipped_) {
        x0 = std::max(x0, clip_.x), y0 = std::max(y0, clip_.y);
        x1 = std::min(x1, clip_.x + clip_.w), y1 = std::min(y1, clip_.y + clip_.h);
    }
    auto div = [](int x) { return (x + 1 + (x >> 8)) >> 8; };  // x / 255, exact for byte products
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* src = &g.alpha[size_t(y - gy) * size_t(g.w)];
        std::uint8_t* d = &pixels_[(size_t(y) * size_t(w_) + size_t(x0)) * 4];
        for (int x = x0; x < x1; ++x, d += 4) {
            // Coverage times colour alpha: 128 with alpha 255 gives 32640, and div returns 128.
            // The weights a and ia add up to 255, so the sums below stay within the range div
            // handles.
            int a = div(src[x - gx] * color.a);
            if (a <= 0) continue;
            int ia = 255 - a;
            d[0] = std::uint8_t(div(color.r * a + d[0] * ia));
            d[1] = std::uint8_t(div(color.g * a + d[1] * ia));
            d[2] = std::uint8_t(div(color.b * a + d[2] * ia));
            d[3] = 255;
        }
    }
}

float WebCanvas::DrawRun(const std::string& s, float x, float baseline, int size, bool bold,
                         int outline, Rgba8 color) {
    // Zero means no previous glyph, so no kerning is applied before the first glyph of a run.
    char32_t prev = 0;
    const int by = int(std::lround(baseline));
    for (size_t pos = 0; pos < s.size();) {
        char32_t cp = GlyphCache::NextCodepoint(s, &pos);
        if (prev) x += glyphs_.Kern(prev, cp, size, bold);
        const GlyphCache::Glyph& g = glyphs_.Get(cp, size, bold, outline);
        // The pen stays fractional and only the drawn position is rounded, so rounding errors do
        // not add up along the line.
        if (g.w > 0) Blit(g, int(std::lround(x)) + g.x, by + g.y, color);
        // The grown glyph advances as the plain one does.
        x += outline ? glyphs_.Get(cp, size, bold).advance : g.advance;
        prev = cp;
    }
    return x;
}

void WebCanvas::Text(const TextDraw& td) {
    const int size = std::max(1, int(std::lround(td.sizePx)));
    const int outline = td.outline ? TextDraw::OutlinePx(td.sizePx) : 0;
    float total = 0;
    for (const auto& run : td.runs) total += MeasureText(run.text, float(size), td.bold);
    float x = td.x;
    if (td.align == TextAlign::Center) x -= total * 0.5f;
    if (td.align == TextAlign::Right) x -= total;
    // y is the middle of the line box (ascent to descent), as the desktop's text places it.
    const GlyphCache::Metrics m = glyphs_.LineMetrics(size, td.bold);
    // With y 100, ascent 15 and descent -5 the baseline is 105, and the box spans 90 to 110.
    const float baseline = td.y - (m.ascent - m.descent) * 0.5f + m.ascent;
    // The outlines of all runs go down before any fill, otherwise a run's outline could cover the
    // end of the run before it.
    if (outline > 0) {
        const Rgba8 oc = ToRgba8(WithAlpha(td.outlineColor, td.alpha));
        float ox = x;
        for (const auto& run : td.runs)
            ox = DrawRun(run.text, ox, baseline, size, td.bold, outline, oc);
    }
    for (const auto& run : td.runs)
        x = DrawRun(run.text, x, baseline, size, td.bold, 0,
                    ToRgba8(WithAlpha(run.color, td.alpha)));
}

}  // namespace mf
