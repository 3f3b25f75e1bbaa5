#ifndef LUMTRA_RECORDS_POI_TEXT_H
#define LUMTRA_RECORDS_POI_TEXT_H

#include <cstdint>

class BitReader;
class BitWriter;

// A stored text holds at most this many UTF-16 units before its terminating
// zero, because its unit count (terminator included) is one byte.
const int32_t kMaxTextUnits = 254;

// Number of units before the terminating zero; 0 for null.
int32_t Utf16Length(const char16_t* text);

// The number of units WriteTo stores of a text (terminator not counted): its
// length, but at most kMaxTextUnits, and one fewer when the cut would end on a
// high surrogate. 0 for null. A caller sees that a text was cut when this is
// below Utf16Length.
int32_t StoredTextUnits(const char16_t* text);

// Reads a stored text: a count byte n, then n units. n = 0 gives null (text
// absent); otherwise a new text (new[]) ending at its first zero unit, or after
// the n-th unit. Null as well when memory is exhausted; the units are still
// read past.
char16_t* ReadStoredText(BitReader& reader);

// Writes a text as its count byte and units, terminator included, cut to
// StoredTextUnits; a null text as the count 0.
void WriteStoredText(BitWriter& writer, const char16_t* text);

#endif
