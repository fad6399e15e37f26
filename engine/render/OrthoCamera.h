// The battle camera: an orthographic view given by its centre and half-height in world units
// (y up), mapped onto the game's viewport in pixels.
#pragma once

#include "engine/render/Affine2.h"
#include "engine/render/RenderBackend.h"

namespace mf {

class OrthoCamera {
public:
    Vec2f center{3.2f, 3.6f};
    float halfHeight = 8.0f;

    // World to pixels inside viewport (y flipped).
    Affine2 WorldToPixel(PixelRect viewport) const;
    // Pixels back to world (for pointer input).
    Vec2f PixelToWorld(Vec2f pixel, PixelRect viewport) const;
    // Half-width for a viewport aspect (width / height).
    float HalfWidth(float aspect) const { return halfHeight * aspect; }
};

}  // namespace mf
