#ifndef LUMTRA_KML_KML_COORDINATES_H
#define LUMTRA_KML_KML_COORDINATES_H

#include <cstdint>

enum CoordinatesResult {
    CoordinatesOk = 0,
    // The text does not begin with two numbers separated by a comma.
    CoordinatesMalformed = 1,
    // A longitude or latitude of magnitude above 256 (or not a number).
    CoordinatesOutOfRange = 2,
};

// Reads the longitude and latitude that begin a KML coordinates text
// ("lon,lat[,alt]") in units of 2^-23 degree. Each number is read as a 32-bit
// float, the way "%f,%f" reads it: white space before either number is
// skipped, the comma must follow the first number directly, and whatever
// follows the second number is ignored. The decimal separator is always the
// point, whatever the process locale. The outputs are written only on success.
CoordinatesResult ParseCoordinates(const char* text, int32_t* longitude, int32_t* latitude);

#endif
