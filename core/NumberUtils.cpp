/*
 * Shortens signed 64-bit numbers to text and rounds them up to coarse steps. Both public functions
 * choose a band from the unsigned magnitude; ToKMB then formats through Scaled in integer
 * arithmetic, while Rounding computes in double.
 */
#include "core/NumberUtils.h"

#include <cmath>
#include <cstdint>

namespace mf {

namespace {

// |num| / divisor with `decimals` decimals, rounded half away from zero, zeros dropped.
std::string Scaled(std::uint64_t magnitude, std::uint64_t divisor, int decimals) {
    std::uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    // The worth of the last kept decimal: 1000000 / 100 = 10000 for millions. The divisor must be
    // a multiple of unit.
    const std::uint64_t step = divisor / unit;
    // Adding half a step rounds to nearest: 1234567 gives 1239567 / 10000 = 123, later split into
    // "1" and "23".
    const std::uint64_t scaled = (magnitude + step / 2) / step;
    std::string text = std::to_string(scaled / unit);
    std::string frac = std::to_string(scaled % unit);
    // Restores leading zeros lost by to_string: 1050000 scales to 105, whose remainder 5 must read
    // "05" to give 1.05.
    frac.insert(0, static_cast<std::size_t>(decimals) - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) text += "." + frac;
    return text;
}

}  // namespace

std::string NumberUtils::ToKMB(std::int64_t num) {
    // Negated as unsigned because the most negative value has no positive signed counterpart.
    const std::uint64_t magnitude = num < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(num)
                                            : static_cast<std::uint64_t>(num);
    const std::string sign = num < 0 ? "-" : "";
    if (magnitude <= 99999) return std::to_string(num);
    if (magnitude <= 999999) return sign + Scaled(magnitude, 1000, 1) + "K";
    if (magnitude <= 999999999) return sign + Scaled(magnitude, 1000000, 2) + "M";
    return sign + Scaled(magnitude, 1000000000, 3) + "B";
}

std::int64_t NumberUtils::Rounding(std::int64_t num) {
    const std::uint64_t magnitude = num < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(num)
                                            : static_cast<std::uint64_t>(num);
    double step;
    if (magnitude <= 9999) return num;
    if (magnitude <= 99999)
        step = 10000;
    else if (magnitude <= 999999)
        step = 100000;
    else
        step = 1000000;
    // The ceiling acts on the signed number: 12345 becomes 20000, but -12345 becomes -10000.
    const double rounded = std::ceil(static_cast<double>(num) / step) * step;
    // Rounding up past the largest value keeps the largest value.
    if (rounded >= 9223372036854775807.0) return INT64_MAX;
    return static_cast<std::int64_t>(rounded);
}

}  // namespace mf
