// Base of every interface widget: a rectangle placed in its parent's rectangle by anchor, pivot,
// offset and size (or stretched to it with margins), scaled by its Transform's local scale about
// its pivot (so tweens animate it) and faded by its alpha together with its children.
#pragma once

#include "engine/Component.h"
#include "engine/Vec2.h"
#include "engine/render/Affine2.h"
#include "engine/render/DrawList.h"

namespace mf {

class UiElement : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};  // point of the parent rect, 0..1 from the top-left
    Vec2 pivot{0.5f, 0.5f};   // point of this rect placed at anchor + pos
    Vec2 pos{0, 0};
    Vec2 size{100, 100};
    bool stretch = false;     // fill the parent rect, inset by margin
    float margin = 0;
    float alpha = 1.0f;
    bool raycastTarget = false;  // receives the pointer (and blocks what lies below)
    bool clipChildren = false;

    // Convenience for building layouts in code.
    UiElement& Place(Vec2 anchorAndPivot, Vec2 offset, Vec2 sz) {
        anchor = pivot = anchorAndPivot;
        pos = offset;
        size = sz;
        return *this;
    }

    // Results of the last layout: the rect in local units and the local-to-canvas transform.
    const UiRect& localRect() const { return local_; }
    const Affine2& toCanvas() const { return toCanvas_; }
    float drawAlpha() const { return drawAlpha_; }
    UiRect CanvasRect() const;  // axis-aligned bounds on the canvas
    Vec2 CanvasCenter() const;
    bool ContainsCanvasPoint(Vec2 p) const;

    // Draws itself; list's transform is toCanvas() and its alpha drawAlpha().
    virtual void DrawSelf(DrawList& /*list*/) {}
    // Extra scale while pressed, for buttons.
    virtual float PressScale() const { return 1.0f; }

private:
    friend class UiCanvas;
    UiRect local_;
    Affine2 toCanvas_;
    float drawAlpha_ = 1.0f;
};

}  // namespace mf
