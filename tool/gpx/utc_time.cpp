#include "gpx/utc_time.h"

#include <cstdio>

namespace {

// Two digits of a field known to lie in 0 to 99.
char* TwoDigits(char* out, int32_t value)
{
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
}

bool InTwoDigits(int32_t value)
{
    return value >= 0 && value <= 99;
}

}  // namespace

UtcTime UtcFromSeconds(int64_t seconds)
{
    const int64_t kSecondsPerDay = 86400;
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;

    // Days to a civil date, counting in 400-year eras of 146097 days that
    // begin on 1 March, so that the leap day falls at the end of a year.
    int64_t z = days + 719468;  // days since 0000-03-01
    int64_t era = z / 146097;
    int64_t dayOfEra = z - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;

    UtcTime time;
    time.year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    time.month = static_cast<int32_t>(month);
    time.day = static_cast<int32_t>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    time.hour = static_cast<int32_t>(rest / 3600);
    time.minute = static_cast<int32_t>(rest / 60 % 60);
    time.second = static_cast<int32_t>(rest % 60);
    return time;
}

int FormatUtcTime(const UtcTime& time, char* out)
{
    // Every non-negative 32-bit time falls in the years 1970 to 2038; what the
    // fast path does not cover goes through printf itself.
    if (time.year < 1000 || time.year > 9999 || !InTwoDigits(time.month) || !InTwoDigits(time.day) ||
        !InTwoDigits(time.hour) || !InTwoDigits(time.minute) || !InTwoDigits(time.second))
        return std::snprintf(out, kMaxUtcTimeText, "%4d-%02d-%02dT%02d:%02d:%02dZ", time.year, time.month,
                             time.day, time.hour, time.minute, time.second);
    char* p = out;
    p = TwoDigits(p, time.year / 100);
    p = TwoDigits(p, time.year % 100);
    *p++ = '-';
    p = TwoDigits(p, time.month);
    *p++ = '-';
    p = TwoDigits(p, time.day);
    *p++ = 'T';
    p = TwoDigits(p, time.hour);
    *p++ = ':';
    p = TwoDigits(p, time.minute);
    *p++ = ':';
    p = TwoDigits(p, time.second);
    *p++ = 'Z';
    return static_cast<int>(p - out);
}
