/*
 * Maps the rect from the last layout into canvas units for bounds, centre and hit tests, so the
 * answers are only as fresh as that layout.
 */
#include "engine/ui/UiElement.h"

#include <algorithm>

namespace mf {

UiRect UiElement::CanvasRect() const {
    Vec2f a = toCanvas_.Apply({local_.x, local_.y});
    Vec2f b = toCanvas_.Apply({local_.x + local_.w, local_.y + local_.h});
    // A negative scale swaps the corners, so min and abs keep the size from going negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vec2 UiElement::CanvasCenter() const {
    return toCanvas_.Apply({local_.x + local_.w * 0.5f, local_.y + local_.h * 0.5f});
}

bool UiElement::ContainsCanvasPoint(Vec2 p) const { return CanvasRect().Contains(p.x, p.y); }

}  // namespace mf
