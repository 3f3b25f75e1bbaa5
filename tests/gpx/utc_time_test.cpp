#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "gpx/utc_time.h"

namespace {

void ExpectTime(const UtcTime& t, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                int32_t second)
{
    EXPECT_EQ(t.year, year);
    EXPECT_EQ(t.month, month);
    EXPECT_EQ(t.day, day);
    EXPECT_EQ(t.hour, hour);
    EXPECT_EQ(t.minute, minute);
    EXPECT_EQ(t.second, second);
}

TEST(UtcFromSeconds, GivesKnownDates)
{
    ExpectTime(UtcFromSeconds(0), 1970, 1, 1, 0, 0, 0);
    ExpectTime(UtcFromSeconds(951782399), 2000, 2, 28, 23, 59, 59);
    ExpectTime(UtcFromSeconds(951827696), 2000, 2, 29, 12, 34, 56);
    ExpectTime(UtcFromSeconds(951868800), 2000, 3, 1, 0, 0, 0);
    ExpectTime(UtcFromSeconds(2147483647), 2038, 1, 19, 3, 14, 7);
}

// Every day that a 32-bit time can name, at a time of day that varies from
// day to day, agrees with the C library's UTC conversion.
TEST(UtcFromSeconds, AgreesWithTheCLibraryOnEveryDayOfThe32BitRange)
{
    for (int64_t day = 0; day * 86400 <= INT32_MAX; ++day) {
        int64_t seconds = day * 86400 + (day * 7919) % 86400;
        if (seconds > INT32_MAX)
            seconds = INT32_MAX;
        std::time_t value = static_cast<std::time_t>(seconds);
        std::tm expected{};
#ifdef _WIN32
        ASSERT_EQ(gmtime_s(&expected, &value), 0);
#else
        ASSERT_NE(gmtime_r(&value, &expected), nullptr);
#endif
        UtcTime t = UtcFromSeconds(seconds);
        ASSERT_TRUE(t.year == expected.tm_year + 1900 && t.month == expected.tm_mon + 1 &&
                    t.day == expected.tm_mday && t.hour == expected.tm_hour && t.minute == expected.tm_min &&
                    t.second == expected.tm_sec)
            << "seconds " << seconds;
    }
}

std::string PrintfTime(const UtcTime& t)
{
    char text[96];
    std::snprintf(text, sizeof text, "%4d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::string OurTime(const UtcTime& t)
{
    char text[kMaxUtcTimeText + 1];
    text[FormatUtcTime(t, text)] = '\0';
    return text;
}

// The export formats a time line per point without printf; it must write
// what "%4d-%02d-%02dT%02d:%02d:%02dZ" writes, also for field values that no
// non-negative time gives (the proof over every time runs in the benchmark).
TEST(FormatUtcTime, WritesWhatPrintfWrites)
{
    EXPECT_EQ(OurTime(UtcFromSeconds(0)), "1970-01-01T00:00:00Z");
    EXPECT_EQ(OurTime(UtcFromSeconds(2147483647)), "2038-01-19T03:14:07Z");
    for (int64_t seconds = 0; seconds <= INT32_MAX; seconds += 86400 * 3 + 3607) {
        UtcTime t = UtcFromSeconds(seconds);
        ASSERT_EQ(OurTime(t), PrintfTime(t)) << seconds;
    }
    const UtcTime odd[] = {{999, 1, 1, 0, 0, 0}, {10000, 12, 31, 23, 59, 59}, {-5, 0, 0, 0, 0, 0},
                           {2000, 100, 1, 1, 1, 1}, {2000, 1, 1, -1, 0, 0}, {INT32_MIN, INT32_MIN, INT32_MIN,
                           INT32_MIN, INT32_MIN, INT32_MIN}};
    for (const UtcTime& t : odd)
        EXPECT_EQ(OurTime(t), PrintfTime(t));
}

}  // namespace
