#include "text/decimal_degrees.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Ours(int32_t units, int decimals)
{
    char text[kMaxDegreesText + 1];
    text[FormatDegrees(units, decimals, text)] = '\0';
    return text;
}

std::string Printf(int32_t units, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, units / 8388608.0);
    return text;
}

}  // namespace

TEST(FormatDegrees, WritesKnownValues)
{
    struct Case {
        int32_t units;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0, 6, "0.000000"},
        {8388608, 6, "1.000000"},
        {-8388608, 6, "-1.000000"},
        {8388608, 8, "1.00000000"},
        {-8388608, 8, "-1.00000000"},
        {-1, 6, "-0.000000"},  // a negative value keeps its sign when it rounds to zero
        {1, 8, "0.00000012"},
        {65536, 6, "0.007812"},      // 0.0078125, a tie: to even
        {3 * 65536, 6, "0.023438"},  // 0.0234375, a tie: to even
        {16384, 8, "0.00195312"},    // 0.001953125, a tie: to even
        {324639136, 6, "38.700001"},
        {INT32_MAX, 8, "255.99999988"},
        {INT32_MIN, 8, "-256.00000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ours(c.units, c.decimals), c.text) << c.units;
        EXPECT_EQ(Printf(c.units, c.decimals), c.text) << c.units;
    }
}

// The proof over every 32-bit value runs in the benchmark
// (lumtra_bench_prove_formats); this sample of boundaries and random values
// catches a regression quickly.
TEST(FormatDegrees, AgreesWithPrintfOnASample)
{
    std::vector<int64_t> values;
    const int64_t anchors[] = {0, 65536, 16384, 8388608, 8388608LL * 90, 8388608LL * 180, INT32_MAX, INT32_MIN};
    for (int64_t anchor : anchors)
        for (int64_t d = -300; d <= 300; ++d)
            for (int64_t sign : {1, -1})
                values.push_back(sign * anchor + d);
    std::mt19937 random(20240611);
    for (int i = 0; i < 200000; ++i)
        values.push_back(static_cast<int32_t>(random()));
    for (int64_t value : values) {
        if (value < INT32_MIN || value > INT32_MAX)
            continue;
        int32_t units = static_cast<int32_t>(value);
        for (int decimals : {6, 8})
            ASSERT_EQ(Ours(units, decimals), Printf(units, decimals)) << units << " with " << decimals;
    }
}
