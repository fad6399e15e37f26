// Draws a posed skeleton's vector attachments (rectangles, circles, polygons, labels) into a
// draw list, in the skeleton's slot order, with an optional alpha and tint.
#pragma once

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/skeleton/Skeleton.h"

namespace mf {

class SkeletonDrawer {
public:
    // The skeleton's world transforms must be up to date (UpdateWorldTransform).
    static void Draw(DrawList& list, const Skeleton& skeleton, float alpha = 1.0f,
                     Color tint = Color(1, 1, 1, 1));
};

}  // namespace mf
