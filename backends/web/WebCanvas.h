// The browser's drawing surface: an RGBA pixel buffer that the page copies into its <canvas>
// each frame (putImageData). Triangles are filled by our rasteriser, text is drawn from the
// glyph cache; both honour the clip rectangle. Nothing here needs a browser, so it is tested
// natively like the rest of the engine.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/web/GlyphCache.h"
#include "engine/render/RenderBackend.h"

namespace mf {

class WebCanvas : public IRenderBackend {
public:
    explicit WebCanvas(GlyphCache& glyphs, int width = 1, int height = 1);

    // Sizes the buffer (at least 1 x 1); its content is then undefined until the next Clear.
    void Resize(int width, int height);
    // width x height RGBA bytes, top row first.
    const std::uint8_t* Pixels() const { return pixels_.data(); }

    int PixelWidth() const override { return w_; }
    int PixelHeight() const override { return h_; }
    void Clear(Color c) override;
    void Geometry(const std::vector<DrawVertex>& vertices,
                  const std::vector<int>& indices) override;
    void Text(const TextDraw& text) override;
    void SetClip(const PixelRect* rect) override;
    float MeasureText(const std::string& text, float sizePx, bool bold) override;

private:
    // One run of text with its pen starting at (x, baseline); returns the pen's end.
    float DrawRun(const std::string& s, float x, float baseline, int sizePx, bool bold, int outline,
                  Rgba8 color);
    void Blit(const GlyphCache::Glyph& g, int x, int y, Rgba8 color);

    GlyphCache& glyphs_;
    int w_ = 1, h_ = 1;
    std::vector<std::uint8_t> pixels_;
    PixelRect clip_;
    bool clipped_ = false;
};

}  // namespace mf
