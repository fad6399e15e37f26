// Where the game's portrait screen sits in a window of any size: the letterboxed viewport in
// pixels, and the interface canvas (960 units tall, as wide as the screen's shape allows).
#pragma once

#include "engine/render/Affine2.h"
#include "engine/render/RenderBackend.h"

namespace mf {

class ScreenLayout {
public:
    static constexpr float kCanvasHeight = 960.0f;

    // screenW x screenH is the game's logical screen (540 x 960 by default); pixelW x pixelH
    // the drawable size of the window (larger on high-DPI screens).
    void Set(int screenW, int screenH, int pixelW, int pixelH);

    int ScreenWidth() const { return screenW_; }
    int ScreenHeight() const { return screenH_; }
    float Aspect() const { return float(screenW_) / float(screenH_); }
    PixelRect Viewport() const { return vp_; }
    float CanvasWidth() const { return kCanvasHeight * Aspect(); }
    float CanvasHeight() const { return kCanvasHeight; }
    Affine2 CanvasToPixel() const;
    Vec2f PixelToCanvas(Vec2f pixel) const;
    // Pixel position of a point given in the logical screen (pointer events of the window).
    Vec2f WindowToPixel(Vec2f window, int windowW, int windowH) const;

private:
    int screenW_ = 540, screenH_ = 960;
    int pixelW_ = 540, pixelH_ = 960;
    PixelRect vp_{0, 0, 540, 960};
};

}  // namespace mf
