/*
 * Checks two number helpers with tables of inputs and results: short text with K, M or B, and
 * rounding to a coarse step.
 */
#include <gtest/gtest.h>

#include "core/NumberUtils.h"

namespace mf {
namespace {

// From 100000 in magnitude the text is shortened, with up to one decimal for K, two for M and
// three for B. Trailing zeros go, so 1100000 is 1.1M.
TEST(NumberUtils, ToKMB) {
    struct Case {
        std::int64_t num;
        const char* text;
    } cases[] = {
        {0, "0"},
        {12345, "12345"},
        {99999, "99999"},
        {-99999, "-99999"},
        {100000, "100K"},
        {123456, "123.5K"},
        {123449, "123.4K"},
        {-150000, "-150K"},
        {999999, "1000K"},  // rounds up inside its band, as the format does
        {1000000, "1M"},
        {1234567, "1.23M"},
        {1235000, "1.24M"},  // half away from zero
        {-1005000, "-1.01M"},
        {1100000, "1.1M"},
        {999999999, "1000M"},
        {1000000000, "1B"},
        {1234567890, "1.235B"},
        {INT64_MIN, "-9223372036.855B"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberUtils::ToKMB(c.num), c.text) << c.num;
}

// Rounds up to a multiple of the leading power of ten, from 10000 in magnitude: 12001 becomes
// 20000, but -12001 becomes -10000.
TEST(NumberUtils, Rounding) {
    struct Case {
        std::int64_t num, rounded;
    } cases[] = {
        {9999, 9999},       {-9999, -9999},         {10000, 10000},     {12001, 20000},
        {99999, 100000},    {100001, 200000},       {1000001, 2000000}, {-12001, -10000},
        {-150000, -100000}, {INT64_MAX, INT64_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberUtils::Rounding(c.num), c.rounded) << c.num;
    EXPECT_LT(NumberUtils::Rounding(INT64_MIN), -9223372036000000000);
}

}  // namespace
}  // namespace mf
