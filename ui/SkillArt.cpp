/*
 * Draws each skill as a round badge built from circles, lines and rectangles, with no image file.
 * All positions and widths are fractions of s, measured from the centre c, so a picture keeps its
 * proportions at any size. Shapes drawn later cover earlier ones, so the order of the calls
 * matters.
 */
#include "ui/SkillArt.h"

#include <algorithm>
#include <cmath>

namespace mf {

void SkillArt::Icon(DrawList& l, ItemID skill, const UiRect& r) {
    const Vec2f c{r.x + r.w / 2, r.y + r.h / 2};
    // The shorter side decides: a 200 by 100 rectangle gives s = 50, and the badge stays round and
    // inside it.
    const float s = std::min(r.w, r.h) / 2;
    const Color ink = HexColor(0x11183A);
    switch (skill) {
        case ItemID::CAB: {  // a yellow cab seen from the side
            l.Circle(c, s, HexColor(0x2E8B57));
            l.RoundRect(c.x - s * 0.75f, c.y - s * 0.15f, s * 1.5f, s * 0.5f, s * 0.12f,
                        HexColor(0xFFD23F));
            // The roof part ends at -0.09 s and the body starts at -0.15 s, so they overlap and
            // join without a gap.
            l.RoundRect(c.x - s * 0.4f, c.y - s * 0.45f, s * 0.8f, s * 0.36f, s * 0.1f,
                        HexColor(0xFFD23F));
            l.Rect(c.x - s * 0.3f, c.y - s * 0.38f, s * 0.25f, s * 0.22f, HexColor(0x9AD1F5));
            l.Rect(c.x + s * 0.05f, c.y - s * 0.38f, s * 0.25f, s * 0.22f, HexColor(0x9AD1F5));
            l.Circle({c.x - s * 0.42f, c.y + s * 0.38f}, s * 0.17f, ink);
            l.Circle({c.x + s * 0.42f, c.y + s * 0.38f}, s * 0.17f, ink);
            break;
        }
        case ItemID::ICE: {  // a six-armed snowflake
            l.Circle(c, s, HexColor(0x1D4E89));
            for (int k = 0; k < 3; ++k) {
                // Each line crosses the whole centre, so three of them at 0, 60 and 120 degrees
                // make six arms.
                const float a = float(k) * 3.14159265f / 3.0f;
                const Vec2f d{std::cos(a) * s * 0.75f, std::sin(a) * s * 0.75f};
                l.Line({c.x - d.x, c.y - d.y}, {c.x + d.x, c.y + d.y}, s * 0.14f,
                       HexColor(0xDFF6FF));
            }
            l.Circle(c, s * 0.2f, HexColor(0xDFF6FF));
            break;
        }
        case ItemID::BALL: {  // a spiked iron ball
            l.Circle(c, s, HexColor(0x7B2CBF));
            for (int k = 0; k < 8; ++k) {
                const float a = float(k) * 3.14159265f / 4.0f;
                const Vec2f tip{c.x + std::cos(a) * s * 0.85f, c.y + std::sin(a) * s * 0.85f};
                // Spikes run from the centre out to 0.85 s; the ball drawn next hides the inner
                // 0.55 s and leaves only the tips.
                l.Line(c, tip, s * 0.12f, HexColor(0xC0C6D0));
            }
            l.Circle(c, s * 0.55f, HexColor(0x3A3F4B));
            l.Circle({c.x - s * 0.18f, c.y - s * 0.18f}, s * 0.14f, HexColor(0x8A91A0));
            break;
        }
        case ItemID::GUN: {  // a rifle pointing up and to the right
            l.Circle(c, s, HexColor(0xB23A48));
            // y grows downwards, so the end at -0.55 s is the upper one.
            l.Line({c.x - s * 0.6f, c.y + s * 0.45f}, {c.x + s * 0.65f, c.y - s * 0.55f}, s * 0.2f,
                   ink);
            l.Line({c.x - s * 0.55f, c.y + s * 0.5f}, {c.x - s * 0.2f, c.y + s * 0.05f}, s * 0.3f,
                   HexColor(0x7F4F24));
            l.Circle({c.x + s * 0.7f, c.y - s * 0.6f}, s * 0.12f, HexColor(0xFFD23F));
            break;
        }
        default:
            // An ItemID without a picture, None included, gets a plain disc.
            l.Circle(c, s, HexColor(0x5C677D));
            break;
    }
}

}  // namespace mf
