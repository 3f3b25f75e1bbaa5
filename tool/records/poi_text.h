#ifndef LUMTRA_RECORDS_POI_TEXT_H
#define LUMTRA_RECORDS_POI_TEXT_H

#include <cstdint>

// A stored text holds at most this many UTF-16 units before its terminating
// zero, because its unit count (terminator included) is one byte.
const int32_t kMaxTextUnits = 254;

// Number of units before the terminating zero; 0 for null.
int32_t Utf16Length(const char16_t* text);

// The number of units WriteTo stores of a text of the given length: at most
// kMaxTextUnits, one fewer when the cut would end on a high surrogate.
int32_t StoredTextUnits(const char16_t* text);

#endif
