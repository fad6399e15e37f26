/*
 * Turns a JSON description of simple shapes into a list of records and later replays that list
 * into a DrawList. Parsing resolves type names, colours and point counts up front, so drawing does
 * no checks and reports no errors. The shapes go out in the order of the JSON list, each with its
 * colour multiplied by the caller's tint.
 */
#include "engine/render/VectorArt.h"

#include "engine/JsonReader.h"

namespace mf {

// All or nothing: the first bad shape ends the parse with nullopt, and the shapes read before it
// are dropped with the local art. A null err is allowed here and just loses the message.
std::optional<VectorArt> VectorArt::FromJson(const nlohmann::json& j, const std::string& where,
                                             std::string* err) {
    // The order of the tests matters: operator[] on a const json must not be given a missing key,
    // so contains has to come first.
    if (!j.is_object() || !j.contains("shapes") || !j["shapes"].is_array()) {
        if (err) *err = where + ": expected an object with a list \"shapes\"";
        return std::nullopt;
    }
    VectorArt art;
    const auto& list = j["shapes"];
    for (size_t k = 0; k < list.size(); ++k) {
        const auto& e = list[k];
        // The path put in front of error messages counts from zero: the third shape is where +
        // ".shapes[2]".
        std::string at = where + ".shapes[" + std::to_string(k) + "]";
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string()) {
            if (err) *err = at + ": expected an object with a text \"type\"";
            return std::nullopt;
        }
        VectorShape s;
        std::string t = e["type"].get<std::string>();
        if (t == "rect")
            s.type = VectorShape::Type::Rect;
        else if (t == "circle")
            s.type = VectorShape::Type::Circle;
        else if (t == "ellipse")
            s.type = VectorShape::Type::Ellipse;
        else if (t == "poly")
            s.type = VectorShape::Type::Polygon;
        else if (t == "line")
            s.type = VectorShape::Type::Line;
        else if (t == "text")
            s.type = VectorShape::Type::Text;
        else {
            if (err)
                *err = at + ".type: unknown shape \"" + t +
                       "\" (rect, circle, ellipse, poly, line, text)";
            return std::nullopt;
        }
        // Each key is paired with the address of its field, so ReadField writes straight into s.
        for (auto [key, p] : {std::pair{"x", &s.x},
                              {"y", &s.y},
                              {"w", &s.w},
                              {"h", &s.h},
                              {"r", &s.r},
                              {"width", &s.width},
                              {"rotation", &s.rotation},
                              {"size", &s.size}})
            if (!JsonReader::ReadField(e, key, *p, at, err)) return std::nullopt;
        // A colour that isn't a string becomes nullopt too, so it ends in the same error as an
        // unparseable one. Without the key, s keeps its default colour.
        if (e.contains("color")) {
            auto c =
                e["color"].is_string() ? ParseColor(e["color"].get<std::string>()) : std::nullopt;
            if (!c) {
                if (err) *err = at + ".color: expected \"#RRGGBB\", \"#RRGGBBAA\" or a colour name";
                return std::nullopt;
            }
            s.color = *c;
        }
        std::vector<Vec2> points;
        if (!JsonReader::ReadField(e, "points", points, at, err) ||
            !JsonReader::ReadField(e, "closed", s.closed, at, err) ||
            !JsonReader::ReadField(e, "bold", s.bold, at, err) ||
            !JsonReader::ReadField(e, "text", s.text, at, err))
            return std::nullopt;
        for (const Vec2& q : points) s.points.push_back({q.x, q.y});
        // Two points are enough for a line but are refused for a poly, which needs three.
        bool needPoints = s.type == VectorShape::Type::Polygon || s.type == VectorShape::Type::Line;
        if (needPoints && s.points.size() < (s.type == VectorShape::Type::Polygon ? 3u : 2u)) {
            if (err) *err = at + ".points: too few points";
            return std::nullopt;
        }
        art.shapes.push_back(std::move(s));
    }
    return art;
}

void VectorArt::Draw(DrawList& list, Color tint) const {
    for (const auto& s : shapes) {
        Color c = Multiply(s.color, tint);
        bool rotated = s.rotation != 0;
        // The translation already carries the position, so x and y drop to 0 below; adding them
        // again would move the shape twice. The shape thus turns about its own (x, y).
        if (rotated) list.PushTransform(Affine2::TRS({s.x, s.y}, s.rotation, {1, 1}));
        float x = rotated ? 0 : s.x, y = rotated ? 0 : s.y;
        switch (s.type) {
            case VectorShape::Type::Rect:
                // (x, y) is the rectangle's centre: x = 10 with w = 4 starts at 8, or at -2 in the
                // rotated frame.
                if (s.r > 0)
                    list.RoundRect(x - s.w / 2, y - s.h / 2, s.w, s.h, s.r, c);
                else
                    list.Rect(x - s.w / 2, y - s.h / 2, s.w, s.h, c);
                break;
            case VectorShape::Type::Circle:
                list.Circle({x, y}, s.r, c);
                break;
            case VectorShape::Type::Ellipse:
                list.Ellipse({x, y}, s.w, s.h, c);
                break;
            case VectorShape::Type::Polygon:
                list.Polygon(s.points, c);
                break;
            case VectorShape::Type::Line:
                list.Polyline(s.points, s.width, c, s.closed);
                break;
            case VectorShape::Type::Text:
                list.Text({x, y}, s.size, s.text, c, TextAlign::Center, s.bold, true);
                break;
        }
        // Tests the same flag as the push, so the transform stack is level again before the next
        // shape.
        if (rotated) list.PopTransform();
    }
}

}  // namespace mf
