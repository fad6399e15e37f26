/*
 * Converts between the board's world box and the interface canvas through one scale, k canvas
 * units per world unit. Fit chooses k and places the camera, BoxOnCanvas applies the same relation
 * the other way, and Apply writes the view to a camera.
 */
#include "board/BoardView.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace mf {

BoardView::View BoardView::Fit(const Area& area, float canvasW, float canvasH, float halfHeight) {
    View v;
    float k = 0;  // canvas units per world unit
    if (halfHeight > 0) {
        k = canvasH / (2 * halfHeight);
    } else {
        // The tighter side decides: the box is 8.8 by 11.7, so an area of 440 by 702 offers 50 and
        // 60, and k becomes 50.
        k = std::min(std::max(area.w, 1.0f) / Width(), std::max(area.h, 1.0f) / Height());
        k = std::max(k, 1.0f);
    }
    v.halfHeight = canvasH / (2 * k);
    // The box's centre lands on the area's centre (canvas y grows downwards).
    float bx = (kLeft + kRight) / 2, by = (kBottom + kTop) / 2;
    float ax = area.x + area.w / 2, ay = area.y + area.h / 2;
    // The camera moves against the shift wanted on screen: at k 50, an area centred 50 units right
    // of the canvas centre puts the camera 1 unit left of the box's centre.
    v.x = bx - (ax - canvasW / 2) / k;
    v.y = by + (ay - canvasH / 2) / k;
    return v;
}

BoardView::Area BoardView::BoxOnCanvas(const View& view, float canvasW, float canvasH) {
    float k = canvasH / (2 * view.halfHeight);
    Area a;
    a.x = canvasW / 2 + (kLeft - view.x) * k;
    a.y = canvasH / 2 - (kTop - view.y) * k;
    a.w = Width() * k;
    a.h = Height() * k;
    return a;
}

void BoardView::Apply(Camera& camera, const View& view) {
    camera.orthographicSize = view.halfHeight;
    Vec3 p = camera.gameObject().transform().position();
    camera.gameObject().transform().SetPosition({view.x, view.y, p.z});
}

}  // namespace mf
