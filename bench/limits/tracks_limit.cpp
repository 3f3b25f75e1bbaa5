// The least work that writing igo.gpx from TRACKS_V1 can take when the numbers
// are formatted by printf: one select pass that reads the DATA blobs in the
// same pass, and one fprintf per point into a large stdio buffer. The UTC
// date comes from integer arithmetic, not from the C library's time zone code.
//
// Usage (in the data directory): lumtra_limit_tracks

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "coordinate_scale.h"

namespace {

// Streams each track blob straight from the select to the output file, keeping nothing between
// rows. A blob is an array of 12-byte points holding time, longitude and latitude, each fetched
// with Int32At, which copies the bytes because a point need not be aligned. Each non-empty blob
// becomes one trk element, split into segments where the time jumps. CivilFromDays supplies the
// date, and the clock time comes from the remainder of the day.
int32_t Int32At(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}

// Days since 1970-01-01 to the proleptic Gregorian date.
void CivilFromDays(int64_t days, int* year, int* month, int* day)
{
    days += 719468;
    // Division truncates toward zero, so negative days are shifted first to round down to the
    // right era.
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 does not run ahead into the
    // next year.
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months since March, 0 to 11; 10 and 11 are January and February, which belong to the
    // following calendar year. The month must therefore be set before the year.
    int64_t mp = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yearOfEra + era * 400 + (*month <= 2 ? 1 : 0));
}

}  // namespace

int main()
{
    sqlite3* db = nullptr;
    if (sqlite3_open("igo.db", &db) != SQLITE_OK) {
        std::fprintf(stderr, "tracks limit: cannot open igo.db\n");
        return 1;
    }
    sqlite3_exec(db, "PRAGMA synchronous = on;", nullptr, nullptr, nullptr);
    FILE* file = std::fopen("igo.gpx", "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "tracks limit: cannot create igo.gpx\n");
        return 1;
    }
    static char buffer[1 << 20];
    std::setvbuf(file, buffer, _IOFBF, sizeof buffer);
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "<gpx xmlns=\"http://www.topografix.com/GPX/1/0\"\r\n"
               "  version=\"1.0\" creator=\"lumtra\"\r\n"
               "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
               "  xsi:schemaLocation=\"http://www.topografix.com/GPX/1/0 "
               "http://www.topografix.com/GPX/1/0/gpx.xsd\">\r\n",
               file);

    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select DATA from TRACKS_V1", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const uint8_t* blob = static_cast<const uint8_t*>(sqlite3_column_blob(statement, 0));
        int32_t length = sqlite3_column_bytes(statement, 0);
        if (length <= 0)
            continue;
        std::fputs("<trk>\r\n<trkseg>\r\n", file);
        int32_t previous = 0;
        // Whole points only; leftover bytes at the end are ignored.
        for (int32_t k = 0; k < length / 12; ++k) {
            const uint8_t* point = blob + 12 * k;
            int32_t time = Int32At(point);
            // A gap of more than 2 seconds starts a new segment: 100 then 102 stay together, 102
            // then 105 are split. Time running backwards does not split. The unsigned subtraction
            // avoids signed overflow, and a previous of 0 means there is nothing to compare with.
            if (previous != 0 && static_cast<int32_t>(static_cast<uint32_t>(time) - static_cast<uint32_t>(previous)) > 2)
                std::fputs("</trkseg><trkseg>\r\n", file);
            previous = time;
            double longitude = Int32At(point + 4) / kUnitsPerDegreeReal;
            double latitude = Int32At(point + 8) / kUnitsPerDegreeReal;
            if (time >= 0) {
                int year, month, day;
                // Time 90061 is day 1 with 3661 seconds left, printed as 1970-01-02T01:01:01Z.
                CivilFromDays(time / 86400, &year, &month, &day);
                int seconds = time % 86400;
                std::fprintf(file,
                             "<trkpt lat=\"%.8f\" lon=\"%.8f\">\r\n"
                             "<time>%4d-%02d-%02dT%02d:%02d:%02dZ</time>\r\n"
                             "</trkpt>\r\n",
                             latitude, longitude, year, month, day, seconds / 3600, seconds / 60 % 60, seconds % 60);
            } else {
                std::fprintf(file, "<trkpt lat=\"%.8f\" lon=\"%.8f\">\r\n</trkpt>\r\n", latitude, longitude);
            }
        }
        std::fputs("</trkseg>\r\n</trk>\r\n", file);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    std::fputs("</gpx>\r\n", file);
    if (std::fclose(file) != 0) {
        std::fprintf(stderr, "tracks limit: cannot write igo.gpx\n");
        return 1;
    }
    return 0;
}
