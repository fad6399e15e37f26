#include "engine/render/LabelStacker.h"

namespace mf {

Vec2f LabelStacker::Place(Vec2f want, float width, float height) {
    Box b{want.x - width * 0.5f, want.y - height * 0.5f, want.x + width * 0.5f,
          want.y + height * 0.5f};
    // A later label goes below the earlier one it meets: the earlier one has risen further, so
    // as it rises on the later one slides back to its own place without a jump. Moving past
    // one box can land on another; repeat until clear (at most one pass per box).
    for (size_t pass = 0; pass <= boxes_.size(); ++pass) {
        bool moved = false;
        for (const Box& o : boxes_) {
            if (b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0) continue;
            float drop = b.y1 - o.y0;
            b.y0 -= drop;
            b.y1 -= drop;
            moved = true;
        }
        if (!moved) break;
    }
    boxes_.push_back(b);
    return {want.x, (b.y0 + b.y1) * 0.5f};
}

}  // namespace mf
