// Fills our coloured triangles straight into an RGBA pixel buffer with alpha blending and a clip
// rectangle. SDL's software renderer makes a temporary surface for every blended triangle, which
// costs tens of milliseconds for a battle frame of soft-edged shapes; screenshots and the
// software fallback draw their triangles here instead (text and clears stay with SDL).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace mf {

class TriangleRasterizer {
public:
    // pixels: width x height RGBA bytes (R first in memory), pitch bytes per row.
    TriangleRasterizer(std::uint8_t* pixels, int width, int height, int pitch);

    // nullptr: the whole buffer.
    void SetClip(const PixelRect* rect);
    // Every three indices one triangle; pixel centres inside a triangle are covered (edges shared
    // by two triangles cover each pixel once).
    void Fill(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices);

private:
    void Triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    // The quad p, q, r, s in one pass when it is convex and one set of colour planes fits all
    // four corners; false (nothing drawn) otherwise.
    bool Quad(const DrawVertex& p, const DrawVertex& q, const DrawVertex& r, const DrawVertex& s);

    std::uint8_t* px_;
    int w_, h_, pitch_;
    PixelRect clip_;
};

}  // namespace mf
