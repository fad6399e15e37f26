/*
 * Parses authored colours, converts float channels to bytes and adjusts colours by value, leaving
 * the caller's own colour as it was.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace mf {

namespace {
std::uint8_t To255(float v) {
    // Clamped first, since converting a float outside the byte's range is undefined. Adding 0.5
    // rounds to nearest: 0.5 gives 128.
    return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
    struct Named {
        const char* name;
        std::uint32_t hex;
    };
    static const Named names[] = {{"white", 0xFFFFFF},  {"black", 0x000000},  {"red", 0xEB4034},
                                  {"green", 0x4CC850},  {"yellow", 0xFFD633}, {"blue", 0x4287F5},
                                  {"orange", 0xFF9628}, {"grey", 0x969696},   {"gray", 0x969696}};
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Names are tried first, in any letter case; what matches none goes on to the hex parser with
    // its original text.
    for (const auto& n : names)
        if (lower == n.name) return HexColor(n.hex);
    return Color::FromHex(text);
}

Rgba8 ToRgba8(Color c) {
    return {To255(c.r), To255(c.g), To255(c.b), To255(c.a)};
}

Color WithAlpha(Color c, float k) {
    c.a = std::clamp(c.a * k, 0.0f, 1.0f);
    return c;
}

Color Scaled(Color c, float k) {
    return Color(std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
                 std::clamp(c.b * k, 0.0f, 1.0f), c.a);
}

Color Multiply(Color a, Color b) {
    // Not clamped, unlike Scaled, so channels above 1 can give a product above 1.
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

}  // namespace mf
