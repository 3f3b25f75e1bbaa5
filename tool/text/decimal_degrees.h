#ifndef LUMTRA_TEXT_DECIMAL_DEGREES_H
#define LUMTRA_TEXT_DECIMAL_DEGREES_H

#include <cstdint>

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
