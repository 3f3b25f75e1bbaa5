#include "gpx/utc_time.h"

UtcTime UtcFromSeconds(int64_t seconds)
{
    const int64_t secondsPerDay = 86400;
    int64_t days = seconds / secondsPerDay;
    int64_t rest = seconds % secondsPerDay;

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
