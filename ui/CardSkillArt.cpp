/*
 * Paints each skill object as a stack of plain shapes placed relative to one point. Later shapes
 * cover earlier ones, so the order of the calls is part of the picture: ground shadows come first
 * and details last. Draw picks the painter by item id, and nothing is kept between calls.
 */
#include "ui/CardSkillArt.h"

#include <cmath>

namespace mf {

namespace {
constexpr Color kInk = HexColor(0x11183A);

void Cab(DrawList& l, Vec2f p) {
    // A yellow cab facing right, its wheels on the row's ground line.
    l.Ellipse({p.x, p.y - 0.05f}, 0.85f, 0.14f, Color(0, 0, 0, 0.3f));
    l.RoundRect(p.x - 0.8f, p.y + 0.12f, 1.6f, 0.46f, 0.12f, HexColor(0xFFD23F));
    // The cabin starts at 0.5 while the body reaches up to 0.58, so the two overlap and their
    // rounded corners leave no gap.
    l.RoundRect(p.x - 0.42f, p.y + 0.5f, 0.84f, 0.4f, 0.1f, HexColor(0xFFD23F));
    l.Rect(p.x - 0.34f, p.y + 0.56f, 0.3f, 0.26f, HexColor(0x9AD1F5));
    l.Rect(p.x + 0.04f, p.y + 0.56f, 0.3f, 0.26f, HexColor(0x9AD1F5));
    l.Rect(p.x - 0.8f, p.y + 0.3f, 1.6f, 0.08f, kInk);
    l.Rect(p.x - 0.16f, p.y + 0.9f, 0.32f, 0.1f, HexColor(0xE63946));
    l.Circle({p.x + 0.74f, p.y + 0.4f}, 0.07f, HexColor(0xFFF3B0));
    // Each wheel is a dark disc with a smaller light hub over it, mirrored about the cab's middle.
    for (float wx : {-0.48f, 0.48f}) {
        l.Circle({p.x + wx, p.y + 0.12f}, 0.2f, kInk);
        l.Circle({p.x + wx, p.y + 0.12f}, 0.08f, HexColor(0xC0C6D0));
    }
}

void Gunner(DrawList& l, Vec2f p) {
    // A soldier seen from behind, the rifle pointing up the column.
    l.Ellipse({p.x, p.y - 0.05f}, 0.45f, 0.12f, Color(0, 0, 0, 0.3f));
    l.RoundRect(p.x - 0.3f, p.y, 0.6f, 0.7f, 0.15f, HexColor(0x52796F));
    l.Circle({p.x, p.y + 0.88f}, 0.22f, HexColor(0xF4C095));
    // Drawn after the head, the helmet hides its upper part.
    l.Ellipse({p.x, p.y + 1.0f}, 0.26f, 0.12f, HexColor(0x354F52));
    l.Line({p.x + 0.22f, p.y + 0.35f}, {p.x + 0.3f, p.y + 1.5f}, 0.12f, kInk);
    // The thick stock goes over the lower end of the barrel line, which starts at 0.35 and runs on
    // up past the helmet to 1.5.
    l.Line({p.x + 0.16f, p.y + 0.2f}, {p.x + 0.24f, p.y + 0.6f}, 0.18f, HexColor(0x7F4F24));
}

void Ball(DrawList& l, Vec2f p) {
    for (int k = 0; k < 8; ++k) {
        // The step is an eighth of a turn in radians, so k = 2 points straight up and k = 7 stands
        // at 315 degrees.
        const float a = float(k) * 0.785398f;
        l.Line(p, {p.x + std::cos(a) * 0.55f, p.y + std::sin(a) * 0.55f}, 0.1f, HexColor(0xC0C6D0));
    }
    // The spikes all start at the centre; the body is painted after them to cover the point where
    // they meet.
    l.Circle(p, 0.38f, HexColor(0x3A3F4B));
    l.Circle({p.x - 0.12f, p.y + 0.12f}, 0.1f, HexColor(0x8A91A0));
}
}  // namespace

bool CardSkillArt::Draw(DrawList& l, ItemID id, Vec2f at) {
    switch (id) {
        case ItemID::CAB:
            Cab(l, at);
            return true;
        case ItemID::GUN:
            Gunner(l, at);
            return true;
        case ItemID::BALL:
            Ball(l, at);
            return true;
        // False means nothing was drawn, so the caller can draw the item another way.
        default:
            return false;
    }
}

}  // namespace mf
