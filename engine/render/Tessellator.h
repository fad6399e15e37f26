// Turns filled shapes and lines given in pixels into triangles, each with a thin feathered outer
// ring whose alpha falls to 0, so edges look smooth without multisampling.
#pragma once

#include <span>
#include <vector>

#include "engine/render/Affine2.h"
#include "engine/render/RenderBackend.h"

namespace mf {

class Tessellator {
public:
    explicit Tessellator(std::vector<DrawVertex>& vertices, std::vector<int>& indices)
        : v_(vertices), i_(indices) {}

    float feather = 1.0f;  // pixels

    // Any simple polygon (convex or not, either winding).
    void FillPolygon(std::span<const Vec2f> points, Color color);
    void FillCircle(Vec2f center, float radius, Color color);
    void Line(Vec2f p0, Vec2f p1, float width, Color color);
    void Polyline(std::span<const Vec2f> points, float width, Color color, bool closed);

    static int CircleSegments(float radiusPx);
    // Per point of a line (closed: a polygon's outline), the offset that pushes it one unit to
    // the line's left with its edges kept parallel (the mitre); a very sharp corner is cut short
    // rather than sent out in a long spike.
    static void Mitres(std::span<const Vec2f> points, bool closed, std::vector<Vec2f>& out);
    static bool IsConvex(std::span<const Vec2f> points);
    static float SignedArea(std::span<const Vec2f> points);
    // Ear clipping; returns index triples into points. Degenerate input gives fewer triangles.
    static std::vector<int> Triangulate(std::span<const Vec2f> points);

private:
    int Add(Vec2f p, Rgba8 c);
    void FeatherRing(std::span<const Vec2f> points, int firstIndex, Rgba8 color);

    std::vector<DrawVertex>& v_;
    std::vector<int>& i_;
};

}  // namespace mf
