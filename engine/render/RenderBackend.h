// The one seam between our drawing code and a graphics library: coloured triangles in pixels,
// text runs and a clip rectangle. The SDL backend implements it; tests use a recording one.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace mf {

struct DrawVertex {
    float x = 0, y = 0;  // pixels, y down
    Rgba8 color;
};

enum class TextAlign { Left, Center, Right };

struct TextRun {
    std::string text;
    Color color;
};

// A line of text anchored at (x, y): x by align, y is the vertical middle of the line.
struct TextDraw {
    std::vector<TextRun> runs;
    float x = 0, y = 0;
    float sizePx = 16;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    bool outline = false;  // a dark outline for text over busy art
    Color outlineColor{0, 0, 0, 1};
    float alpha = 1;
    // When above 0, the size is lowered so the whole line is at most this wide (pixels).
    float maxWidth = 0;
    // With maxWidth: a wider line is broken at its blanks into lines around y (each still
    // shrunk should one word alone be too wide).
    bool wrap = false;

    // The outline's thickness on each side of a line at a size, as every backend draws it: a
    // twelfth of the size in whole pixels, at least one.
    static int OutlinePx(float sizePx) {
        return std::max(1, std::max(1, int(std::lround(sizePx))) / 12);
    }
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
    virtual void Clear(Color c) = 0;
    virtual void Geometry(const std::vector<DrawVertex>& vertices,
                          const std::vector<int>& indices) = 0;
    virtual void Text(const TextDraw& text) = 0;
    // nullptr removes the clip.
    virtual void SetClip(const PixelRect* rect) = 0;
    // Width in pixels of a text line, for layout; a rough estimate is acceptable.
    virtual float MeasureText(const std::string& text, float sizePx, bool bold) = 0;
};

}  // namespace mf
