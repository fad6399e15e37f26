// One frame's drawing: vector shapes and text recorded in world or interface space with a
// sorting layer and order, then sorted, mapped to pixels and tessellated in one pass.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Affine2.h"
#include "engine/render/RenderBackend.h"

namespace mf {

// World shapes go through the battle camera (y up); screen shapes are interface units (y down)
// and are drawn after every world shape.
enum class DrawSpace : std::uint8_t { World = 0, Screen = 1 };

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }
    bool operator==(const UiRect&) const = default;
};

class DrawList {
public:
    void Clear();

    void SetSpace(DrawSpace s) { space_ = s; }
    DrawSpace Space() const { return space_; }
    void SetLayer(int layer, int order) { layer_ = layer, order_ = order; }
    void SetOrder(int order) { order_ = order; }
    void SetTransform(const Affine2& t) { xf_ = t; }
    const Affine2& Transform() const { return xf_; }
    void PushTransform(const Affine2& local);  // current = current * local
    void PopTransform();
    void SetAlpha(float a) { alpha_ = a; }
    float Alpha() const { return alpha_; }
    // Clip in interface units (screen space only); nullopt removes it.
    void SetClip(std::optional<UiRect> clip);

    void Rect(float x, float y, float w, float h, Color c);
    void RoundRect(float x, float y, float w, float h, float radius, Color c);
    void Circle(Vec2f center, float radius, Color c);
    void Ellipse(Vec2f center, float rx, float ry, Color c);
    void Polygon(std::span<const Vec2f> points, Color c);
    void Line(Vec2f a, Vec2f b, float width, Color c);
    void Polyline(std::span<const Vec2f> points, float width, Color c, bool closed = false);
    // maxWidth > 0 shrinks a line that would be wider than that (in space units) until it fits;
    // with wrap it is broken at its blanks into lines centred on pos instead.
    void Text(Vec2f pos, float size, std::vector<TextRun> runs, TextAlign align = TextAlign::Center,
              bool bold = false, bool outline = false, float maxWidth = 0, bool wrap = false);
    void Text(Vec2f pos, float size, std::string text, Color c, TextAlign align = TextAlign::Center,
              bool bold = false, bool outline = false, float maxWidth = 0, bool wrap = false);

    size_t ItemCount() const { return items_.size(); }

    // Draws everything: clears to black, fills the viewport with clear, draws sorted items
    // and masks whatever lies outside the viewport (the letterbox bars).
    void Flush(IRenderBackend& backend, const Affine2& worldToPixel, const Affine2& screenToPixel,
               Color clear, PixelRect viewport);

private:
    enum class Kind : std::uint8_t { Fill, Circle, Line, Polyline, ClosedPolyline, Text };
    struct Item {
        Kind kind;
        DrawSpace space;
        int layer, order;
        std::uint32_t seq;
        Color color;
        std::uint32_t first, count;  // points
        float width;                 // line width or circle radius, in space units
        int text = -1;
        int clip = -1;
    };
    void AddShape(Kind k, std::span<const Vec2f> localPoints, float width, Color c);

    std::vector<Item> items_;
    std::vector<Vec2f> points_;
    std::vector<TextDraw> texts_;
    std::vector<UiRect> clips_;
    std::vector<Affine2> stack_;
    DrawSpace space_ = DrawSpace::World;
    int layer_ = 0, order_ = 0;
    Affine2 xf_;
    float alpha_ = 1;
    int clip_ = -1;
    // Reused between flushes.
    std::vector<DrawVertex> verts_;
    std::vector<int> idx_;
    std::vector<Vec2f> scratch_;
    std::vector<std::uint32_t> order_buf_;
};

}  // namespace mf
