#ifndef LUMTRA_GPX_UTC_TIME_H
#define LUMTRA_GPX_UTC_TIME_H

#include <cstdint>

// A calendar date and time of the Gregorian calendar in UTC.
struct UtcTime {
    int32_t year;
    int32_t month;  // 1 to 12
    int32_t day;    // 1 to 31
    int32_t hour;
    int32_t minute;
    int32_t second;
};

// The UTC time of a count of seconds since 1970-01-01 00:00:00 UTC (seconds
// >= 0), without leap seconds. Pure arithmetic: neither the process's time
// zone nor the C library's time range plays a part.
UtcTime UtcFromSeconds(int64_t seconds);

// The longest text FormatUtcTime writes, for any field values.
const int kMaxUtcTimeText = 80;

// Writes the time as printf's "%4d-%02d-%02dT%02d:%02d:%02dZ" does, without
// a terminating zero; returns the number of characters. One track point in
// the export is one time; printf would be most of the work.
int FormatUtcTime(const UtcTime& time, char* out);

#endif
