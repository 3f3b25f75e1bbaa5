#ifndef LUMTRA_TEXT_DECIMAL_DEGREES_H
#define LUMTRA_TEXT_DECIMAL_DEGREES_H

#include <cstdint>

// Stored coordinates are signed 32-bit integers in units of 2^-23 degree, east
// and north positive; KML and GPX write them as decimal degrees. Both ways of
// the conversion live here, with the scale they share.

// The binary point of a stored coordinate: 23 bits of fraction.
constexpr int kCoordinateFractionBits = 23;
// Units per degree, 2^23 = 8388608.
constexpr int32_t kUnitsPerDegree = int32_t{1} << kCoordinateFractionBits;

// A float of magnitude up to 256 degrees in units of 2^-23, truncated toward
// zero and kept within the 32-bit range.
int32_t ScaleCoordinate(float degrees);

// The longest text FormatDegrees writes: "-256.00000000".
const int kMaxDegreesText = 16;

// Writes units / 8388608.0 (a coordinate in units of 2^-23 degree) with the
// given number of decimals, 1 to 8, exactly as printf's "%.6f" / "%.8f" in
// the C locale writes the double: a minus sign for every negative value (also
// one that rounds to zero), ties rounded to even. No terminating zero; returns
// the number of characters written.
//
// A million coordinates per file make printf most of an export's work; every
// stored value divided by 2^23 is exact in a double and has a finite decimal
// expansion, so integer arithmetic gives printf's digits without it.
int FormatDegrees(int32_t units, int decimals, char* out);

#endif
