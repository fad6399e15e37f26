// A box collider: `size` (scaled by the object's world scale, absolute) centred on the object's
// position plus `offset`.
#pragma once

#include "engine/Collider2D.h"

namespace mf {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1.0f, 1.0f};

    Bounds2D bounds() const override;
};

}  // namespace mf
