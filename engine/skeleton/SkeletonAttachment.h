// A part of a skeleton's look: one vector shape (rectangle, circle, polygon or text label) that
// a slot shows, placed in its bone's space. The renderer draws these; nothing here draws.
#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/render/Affine2.h"

namespace mf {

enum class SkeletonShape { Rect, Circle, Polygon, Text };

struct SkeletonAttachment {
    std::string name;
    SkeletonShape shape = SkeletonShape::Rect;
    // Placement of the shape in its bone's space.
    float x = 0, y = 0, rotation = 0;
    // Rect: full width and height, centred on (x, y).
    float width = 0, height = 0;
    // Rect: rounded corner radius (0 = square). Circle: radius.
    float radius = 0;
    // Polygon: points relative to (x, y), in order (either winding).
    std::vector<Vec2f> points;
    // Text: the label and its height in world units; drawn upright and never mirrored.
    std::string text;
    float size = 0;
    Color color;
    // Optional outline drawn around the shape (width 0 = none).
    Color outline{0, 0, 0, 1};
    float outlineWidth = 0;

    // The shape's own placement, to be composed after its bone's world transform.
    Affine2 LocalTransform() const { return Affine2::TRS({x, y}, rotation, {1, 1}); }
};

}  // namespace mf
