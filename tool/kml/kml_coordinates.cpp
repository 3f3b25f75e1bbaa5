#include "kml/kml_coordinates.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>

#include "text/decimal_degrees.h"
#include "text/scan_float_c.h"

namespace {

#ifdef _WIN32
// Windows' C runtime has no strtof_l, and the strtof of mingw-w64 follows the
// process locale; ScanFloatC reads in the C locale without one.
typedef int CLocale;
CLocale MakeCLocale() { return 0; }
float ScanFloat(const char* text, char** end, CLocale) { return ScanFloatC(text, end); }
#else
typedef locale_t CLocale;
CLocale MakeCLocale() { return newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0)); }
float ScanFloat(const char* text, char** end, CLocale locale) { return strtof_l(text, end, locale); }
#endif

// KML always writes a decimal point; a process locale with a decimal comma
// (set by a host program, or by LC_NUMERIC in a future main) must not turn
// 38.7 into 38. The C locale is made once and kept for the process.
CLocale TheCLocale()
{
    static const CLocale locale = MakeCLocale();
    return locale;
}

// scanf's %f is defined by strtod's subject sequence; strtof gives the same
// correctly rounded float directly, without a detour through double.
bool ScanNumber(const char* text, const char** end, float* value)
{
    char* stop = nullptr;
    float scanned = ScanFloat(text, &stop, TheCLocale());
    if (stop == text)
        return false;
    *end = stop;
    *value = scanned;
    return true;
}

// 256 itself is accepted: the decoder writes the largest stored value,
// 2^31 - 1 units, as 256.000000, and what it writes must encode again.
bool InRange(float degrees)
{
    // Also false for NaN.
    return std::fabs(degrees) <= 256.0f;
}

}  // namespace

CoordinatesResult ParseCoordinates(const char* text, int32_t* longitude, int32_t* latitude)
{
    if (text == nullptr)
        return CoordinatesMalformed;
    float first = 0.0f;
    float second = 0.0f;
    const char* cursor = text;
    if (!ScanNumber(cursor, &cursor, &first) || *cursor != ',')
        return CoordinatesMalformed;
    ++cursor;
    if (!ScanNumber(cursor, &cursor, &second))
        return CoordinatesMalformed;
    if (!InRange(first) || !InRange(second))
        return CoordinatesOutOfRange;
    *longitude = ScaleCoordinate(first);
    *latitude = ScaleCoordinate(second);
    return CoordinatesOk;
}
