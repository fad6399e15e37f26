// Colour helpers of the drawing layer over the engine's one colour type (float RGBA): parsing
// authored colours (hex or a few names) and the 8-bit form that vertices carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Color.h"

namespace mf {

struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
};

// "#RRGGBB", "#RRGGBBAA", "RRGGBB" or a name (white, black, red, green, yellow, blue, orange,
// grey); nothing when malformed.
std::optional<Color> ParseColor(std::string_view text);
// 0xRRGGBB as a colour with alpha a.
constexpr Color HexColor(std::uint32_t v, float a = 1.0f) {
    return Color(float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f,
                 float(v & 0xFF) / 255.0f, a);
}
Rgba8 ToRgba8(Color c);
Color WithAlpha(Color c, float alphaFactor);  // alpha multiplied by alphaFactor
Color Scaled(Color c, float k);               // brightness multiplied by k, clamped
Color Multiply(Color a, Color b);             // channel-wise product

}  // namespace mf
