#pragma once

// A board cell (column x 0 to 4, row y 0 to 5), compared by value. Saved inside the formation,
// so its two fields are part of the save-file format.

#include <ostream>

namespace mf {

struct int2 {
    int x = 0;
    int y = 0;

    constexpr int2() = default;
    constexpr int2(int x_, int y_) : x(x_), y(y_) {}

    friend constexpr bool operator==(const int2&, const int2&) = default;
    friend std::ostream& operator<<(std::ostream& os, const int2& c) {
        return os << "(" << c.x << ", " << c.y << ")";
    }
};

}  // namespace mf
