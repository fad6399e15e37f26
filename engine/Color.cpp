/*
 * Converts colours between float channels and hex text with two digits per channel.
 */
#include "engine/Color.h"

#include <cmath>

#include <fmt/format.h>

namespace mf {

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = hex[i + k];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return std::nullopt;
            // The first digit is the high one: "80" gives 8 * 16 + 0 = 128.
            byte = byte * 16 + d;
        }
        v[i / 2] = static_cast<uint8_t>(byte);
    }
    return FromRGBA32(v[0], v[1], v[2], v[3]);
}

std::string Color::ToHex() const {
    // Clamping first keeps an out-of-range channel at two digits; 0.5 becomes 127.5 and rounds to
    // 128.
    auto byte = [](float f) {
        return static_cast<int>(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 255.0f));
    };
    std::string s = fmt::format("{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b));
    // Tests the rounded byte, so an alpha of 0.999 (254.7, rounded to 255) is left out too.
    if (byte(a) != 255) s += fmt::format("{:02X}", byte(a));
    return s;
}

}  // namespace mf
