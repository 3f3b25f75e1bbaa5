#include "kml/kml_coordinates.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "temp_dir.h"

namespace {

const int32_t kUnset = 0x5A5A5A5A;

struct Parsed {
    CoordinatesResult result;
    int32_t longitude = kUnset;
    int32_t latitude = kUnset;
};

Parsed Parse(const char* text)
{
    Parsed parsed;
    parsed.result = ParseCoordinates(text, &parsed.longitude, &parsed.latitude);
    return parsed;
}

TEST(KmlCoordinates, ScalesTheFloatsByTwoToThe23AndTruncates)
{
    struct Case {
        const char* text;
        int32_t longitude;
        int32_t latitude;
    };
    const Case cases[] = {
        {"-9.139,38.7,0", -76663488, 324639136},
        {"1,-1", 8388608, -8388608},
        {"  1.5,\n\t 2.25,0", 12582912, 18874368},
        {"+0.0000001,-0.0000001", 0, 0},  // 0.84 units each: toward zero
        {"179.999999,-89.999999", 1509949440, -754974720},  // the nearest floats: 180, -90
        {"255.99998,-255.99998", 2147483520, -2147483520},
        // What the decoder writes for the stored extremes encodes again:
        // +256 is 2^31 units, one past the range, and becomes its largest value.
        {"256.000000,-256.000000", INT32_MAX, INT32_MIN},
        {"255.999994,-255.999994", INT32_MAX, INT32_MIN},  // the floats 256 and -256
        {"255.99999999999,-255.99999999999", INT32_MAX, INT32_MIN},
        {"1e1,0x1p-3", 83886080, 1048576},
        {"1,2 3,4", 8388608, 16777216},  // the first tuple of a line string
        {"1,2trailing", 8388608, 16777216},
    };
    for (const Case& c : cases) {
        Parsed parsed = Parse(c.text);
        EXPECT_EQ(parsed.result, CoordinatesOk) << c.text;
        EXPECT_EQ(parsed.longitude, c.longitude) << c.text;
        EXPECT_EQ(parsed.latitude, c.latitude) << c.text;
    }
}

TEST(KmlCoordinates, GivesTheFloatsThatScanfFindsWithThePercentF)
{
    // 38.7 is no float; the nearest one is what the database has always held.
    const char* const texts[] = {"-9.139,38.7,0", "0.1,0.2",       "255.5,-255.5", "-0,0",
                                 "1.17549435e-38,-1e-45", "123.456789,-98.7654321", "0.000123,255.9",
                                 " 7 , 8"};
    for (const char* text : texts) {
        float first = 0.0f, second = 0.0f;
        int scanned = std::sscanf(text, "%f,%f", &first, &second);
        Parsed parsed = Parse(text);
        if (scanned == 2) {
            EXPECT_EQ(parsed.result, CoordinatesOk) << text;
            EXPECT_EQ(parsed.longitude, static_cast<int32_t>(first * 8388608.0f)) << text;
            EXPECT_EQ(parsed.latitude, static_cast<int32_t>(second * 8388608.0f)) << text;
        } else {
            EXPECT_EQ(parsed.result, CoordinatesMalformed) << text;
        }
    }
}

TEST(KmlCoordinates, RefusesTextsThatDoNotBeginWithTwoNumbers)
{
    // "1e,2": the standard's %f fails on an exponent without digits, and so
    // does this scan; glibc's scanf would take it as 1.
    const char* const texts[] = {"", "abc", ",2", "1", "1,", "1 ,2", "1;2", "1,,2", "1,abc", "1e,2", ".,1", "-,1"};
    for (const char* text : texts) {
        Parsed parsed = Parse(text);
        EXPECT_EQ(parsed.result, CoordinatesMalformed) << '"' << text << '"';
        EXPECT_EQ(parsed.longitude, kUnset) << text;
        EXPECT_EQ(parsed.latitude, kUnset) << text;
    }
    EXPECT_EQ(ParseCoordinates(nullptr, nullptr, nullptr), CoordinatesMalformed);
}

TEST(KmlCoordinates, RefusesMagnitudesAbove256)
{
    // 256.0001 is the float 256.000092; 256.00001 would round to 256.
    const char* const texts[] = {"256.0001,0", "0,-256.0001", "257,0", "1e39,0",     "inf,0",
                                 "0,-infinity", "nan,0",      "0,NAN(1)", "255,1e39"};
    for (const char* text : texts) {
        Parsed parsed = Parse(text);
        EXPECT_EQ(parsed.result, CoordinatesOutOfRange) << text;
        EXPECT_EQ(parsed.longitude, kUnset) << text;
    }
}

// A locale with a decimal comma, built from the system's locale sources into a
// directory of the test's own (the machine need not have it installed); on
// Windows, which has its locales built in, German.
class DecimalCommaLocale : public ::testing::Test {
protected:
#ifdef _WIN32
    void SetUp() override
    {
        if (std::setlocale(LC_ALL, "German_Germany.1252") == nullptr)
            GTEST_SKIP() << "the German locale cannot be set";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
#else
    void SetUp() override
    {
        std::string command = "localedef -i de_DE -f UTF-8 " + dir.File("de_DE.UTF-8") + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            GTEST_SKIP() << "localedef cannot build de_DE (package locales missing)";
        setenv("LOCPATH", dir.Path().c_str(), 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
            GTEST_SKIP() << "the built locale cannot be set";
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
#endif
    TempDir dir{false};
};

TEST_F(DecimalCommaLocale, DoesNotChangeTheScan)
{
    // The locale is active: the C library's own scan stops at the point.
    float first = 0.0f;
    ASSERT_EQ(std::sscanf("38.7", "%f", &first), 1);
    ASSERT_EQ(first, 38.0f);

    Parsed parsed = Parse("-9.139,38.7,0");
    EXPECT_EQ(parsed.result, CoordinatesOk);
    EXPECT_EQ(parsed.longitude, -76663488);
    EXPECT_EQ(parsed.latitude, 324639136);
    EXPECT_EQ(Parse("1,5,2").latitude, 5 * 8388608);
}

}  // namespace
