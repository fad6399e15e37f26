// A piece of authored art: a list of vector shapes (rectangles, circles, ellipses, polygons,
// lines, labels) read from data and drawn in the local space of whatever shows it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/DrawList.h"

namespace mf {

struct VectorShape {
    enum class Type { Rect, Circle, Ellipse, Polygon, Line, Text } type = Type::Rect;
    float x = 0, y = 0;         // centre (rect, circle, ellipse, text)
    float w = 0, h = 0, r = 0;  // rect size and corner radius; circle radius; ellipse radii w/h
    float width = 0;            // line width
    float rotation = 0;         // degrees, about (x, y)
    std::vector<Vec2f> points;  // polygon and line
    bool closed = false;        // line
    std::string text;
    float size = 0;
    bool bold = true;
    Color color;
};

class VectorArt {
public:
    std::string name;
    std::vector<VectorShape> shapes;

    // {"shapes":[{"type":"rect","x":0,"y":0,"w":1,"h":1,"r":0.1,"color":"#FF0000"}, ...]};
    // on error returns nullopt and sets error (naming where and why).
    static std::optional<VectorArt> FromJson(const nlohmann::json& j, const std::string& where,
                                             std::string* error);
    // Draws in the list's current transform; tint multiplies every colour.
    void Draw(DrawList& list, Color tint = Color(1, 1, 1, 1)) const;
};

using VectorArtPtr = std::shared_ptr<const VectorArt>;

}  // namespace mf
