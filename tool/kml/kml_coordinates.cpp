#include "kml/kml_coordinates.h"

#include <cmath>
#include <cstdint>

#include "platform/c_locale_float.h"
#include "text/decimal_degrees.h"

namespace {

// scanf's %f is defined by strtod's subject sequence; strtof gives the same
// correctly rounded float directly, without a detour through double.
bool ScanNumber(const char* text, const char** end, float* value)
{
    char* stop = nullptr;
    float scanned = ScanFloatInCLocale(text, &stop);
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
