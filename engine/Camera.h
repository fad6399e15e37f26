// An orthographic camera component: its GameObject's position is the view centre; the view is
// 2 * orthographicSize world units high and aspect times that wide. Maps screen pixels (origin
// top-left, y down) to world points and back.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vec3.h"

namespace mf {

class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    // 0 = follow the screen's aspect.
    float aspectOverride = 0.0f;
    Color backgroundColor = Color::black();
    int depth = 0;  // cameras draw in increasing depth

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // screen.z is the distance in front of the camera, as with the engine it replaces.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;  // viewport (0,0) bottom-left, (1,1) top-right
    Vec3 WorldToViewportPoint(Vec3 world) const;

    // The enabled camera of the current scene whose object is tagged "MainCamera" (first in
    // creation order), else nullptr.
    static Camera* main();
};

}  // namespace mf
