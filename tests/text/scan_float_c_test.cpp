/*
 * Checks ScanFloatC, both the float and how many characters it consumed, against strtof in the C
 * locale. A fixed table covers the grammar's edge cases, and outside Windows strtof_l reads the
 * same texts, which tests the table itself. A second test, also outside Windows, compares the two
 * on generated decimal texts. ScanOf turns the end pointer into a count and SameFloat compares
 * bits, and both tests go through them.
 */
#include "text/scan_float_c.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#ifndef _WIN32
#include <locale.h>
#include <stdlib.h>
#endif

namespace {

struct Scan {
    float value;
    size_t used;
};

// used is 0 when nothing could be read, which tells "+-1" from a real zero such as "0,5", where it
// is 1.
Scan ScanOf(const std::string& text)
{
    char* end = nullptr;
    float value = ScanFloatC(text.c_str(), &end);
    return {value, static_cast<size_t>(end - text.c_str())};
}

// The same float: equal bits, or both NaN (whose payload strtof leaves open).
bool SameFloat(float a, float b)
{
    // NaN is unequal to itself, so it needs its own test; the sign must still agree.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    // Comparing with == would let -0.0 pass for 0.0 and miss a lost sign in "-1e-50".
    uint32_t x;
    uint32_t y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNan = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// strtof's subject sequence, with the forms that from_chars alone reads
// differently: white space, a plus sign, the hex prefix, signs where strtof
// takes none, and values beyond a float's range.
TEST(ScanFloatC, ReadsWhatStrtofReadsInTheCLocale)
{
    struct Case {
        const char* text;
        float value;
        size_t used;
    };
    // used counts leading white space: " \t\n-9.139,1" is 3 plus 6, so 9. An unfinished part is
    // given back, so "1e+" stops after the 1 and "0x" after the 0. 16777217 is 2^24 + 1, halfway
    // between two floats, and rounds to the even 16777216.
    const Case cases[] = {
        {"38.7", 38.7f, 4},         {" \t\n-9.139,1", -9.139f, 9}, {"+1.5", 1.5f, 4},
        {"+-1", 0.0f, 0},           {"--1", 0.0f, 0},              {"-", 0.0f, 0},
        {"", 0.0f, 0},              {".", 0.0f, 0},                {",5", 0.0f, 0},
        {".5", 0.5f, 2},            {"5.", 5.0f, 2},               {"1e3x", 1000.0f, 3},
        {"1e", 1.0f, 1},            {"1e+", 1.0f, 1},              {"1E-2", 0.01f, 4},
        {"0x1p3", 8.0f, 5},         {"-0X.8", -0.5f, 5},           {"0x", 0.0f, 1},
        {"0x-1", 0.0f, 1},          {"0xg", 0.0f, 1},              {"inf", kInf, 3},
        {"-Infinity", -kInf, 9},    {"infinit", kInf, 3},          {"nan", kNan, 3},
        {"nan(1)", kNan, 6},        {"nan(", kNan, 3},             {"1e39", kInf, 4},
        {"-1e39", -kInf, 5},        {"1e-50", 0.0f, 5},            {"-1e-50", -0.0f, 6},
        {"1e400", kInf, 5},         {"-1e-400", -0.0f, 7},         {"0x1p200", kInf, 7},
        {"16777217", 16777216.0f, 8}, {"0,5", 0.0f, 1},            {"1.5e2.5", 150.0f, 5},
    };
    for (const Case& c : cases) {
        Scan scan = ScanOf(c.text);
        EXPECT_TRUE(SameFloat(scan.value, c.value)) << '"' << c.text << "\" gave " << scan.value;
        EXPECT_EQ(scan.used, c.used) << '"' << c.text << '"';
#ifndef _WIN32
        // The table is strtof's own reading.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        char* end = nullptr;
        EXPECT_TRUE(SameFloat(strtof_l(c.text, &end, cLocale), c.value)) << "strtof_l of \"" << c.text << '"';
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.used) << "strtof_l of \"" << c.text << '"';
#endif
    }
}

#ifndef _WIN32
// Long and odd decimal texts, rounded exactly as strtof_l rounds them.
TEST(ScanFloatC, AgreesWithStrtofLOnRandomTexts)
{
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    ASSERT_NE(c, static_cast<locale_t>(0));
    // A fixed seed repeats the same texts in each run, so a failure can be reproduced.
    std::mt19937 random(20261222);
    const char digits[] = "0123456789";
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        if (random() % 4 == 0)
            text += random() % 2 ? "-" : "+";
        // With no integer digits and no fraction digits the text holds no number, and both sides
        // must then consume nothing.
        int integerDigits = static_cast<int>(random() % 12);
        for (int d = 0; d < integerDigits; ++d)
            text += digits[random() % 10];
        if (random() % 3 != 0) {
            text += '.';
            int fraction = static_cast<int>(random() % 30);
            for (int d = 0; d < fraction; ++d)
                text += digits[random() % 10];
        }
        // Exponents run from -50 to 49, which takes values past both ends of a float's range.
        if (random() % 3 == 0)
            text += "e" + std::to_string(static_cast<int>(random() % 100) - 50);
        text += random() % 2 ? ",2" : "";
        char* expectedEnd = nullptr;
        float expected = strtof_l(text.c_str(), &expectedEnd, c);
        Scan scan = ScanOf(text);
        ASSERT_TRUE(SameFloat(scan.value, expected)) << text;
        ASSERT_EQ(scan.used, static_cast<size_t>(expectedEnd - text.c_str())) << text;
    }
    freelocale(c);
}
#endif
