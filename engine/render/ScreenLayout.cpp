/*
 * Fits the logical screen into the drawable area and converts points between window, pixel and
 * canvas coordinates. Set must run again whenever a size changes, since the conversions use what
 * it stored.
 */
#include "engine/render/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace mf {

void ScreenLayout::Set(int sw, int sh, int pw, int ph) {
    screenW_ = std::max(sw, 1);
    screenH_ = std::max(sh, 1);
    pixelW_ = std::max(pw, 1);
    pixelH_ = std::max(ph, 1);
    // The smaller ratio keeps the whole screen visible: 540x960 in 1920x1080 gives 1.125, so a
    // 608x1080 viewport at x 656.
    float scale = std::min(float(pixelW_) / float(screenW_), float(pixelH_) / float(screenH_));
    int w = std::max(1, int(std::lround(screenW_ * scale)));
    int h = std::max(1, int(std::lround(screenH_ * scale)));
    vp_ = {(pixelW_ - w) / 2, (pixelH_ - h) / 2, w, h};
}

Affine2 ScreenLayout::CanvasToPixel() const {
    float s = float(vp_.h) / kCanvasHeight;
    return {s, 0, 0, s, float(vp_.x), float(vp_.y)};
}

Vec2f ScreenLayout::PixelToCanvas(Vec2f p) const {
    float s = float(vp_.h) / kCanvasHeight;
    return {(p.x - float(vp_.x)) / s, (p.y - float(vp_.y)) / s};
}

Vec2f ScreenLayout::WindowToPixel(Vec2f w, int windowW, int windowH) const {
    return {w.x * float(pixelW_) / float(std::max(windowW, 1)),
            w.y * float(pixelH_) / float(std::max(windowH, 1))};
}

}  // namespace mf
