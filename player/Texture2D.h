#pragma once

// A picture in memory: RGBA pixels, rows top to bottom. What the save folder's texture files
// hold.

#include <cstdint>
#include <vector>

namespace mf {

struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4

    Texture2D() = default;
    Texture2D(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
};

}  // namespace mf
