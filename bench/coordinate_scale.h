#ifndef LUMTRA_BENCH_COORDINATE_SCALE_H
#define LUMTRA_BENCH_COORDINATE_SCALE_H

#include <cstdint>

// A stored coordinate is in units of 2^-23 degree. The generator and the
// limit programs are built without the converter's code (they measure
// against it), so they keep the scale here, once.
inline constexpr int32_t kUnitsPerDegree = int32_t{1} << 23;
// The same, for arithmetic in floating point.
inline constexpr double kUnitsPerDegreeReal = kUnitsPerDegree;

#endif
