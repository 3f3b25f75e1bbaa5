#ifndef LUMTRA_TEXT_TEXT_CONVERSION_H
#define LUMTRA_TEXT_TEXT_CONVERSION_H

#include <cstddef>

// Lenient conversions between the database's zero-terminated UTF-16 texts and
// the UTF-8 of KML files. Results are new arrays (new[]) owned by the caller;
// null when memory is exhausted. Neither reports an error: every input
// converts to some output.

// A new UTF-8 text in a block of 3 * L + 1 bytes; an empty text for null. A
// surrogate pair becomes one 4-byte sequence; every other unit, a lone
// surrogate too, its 1- to 3-byte form.
char* Utf16ToUtf8(const char16_t* text);

// The same conversion of the first length units of text (length > 0 needs a
// text) into the caller's block of at least 3 * length + 1 bytes, with a
// terminating zero; returns the number of bytes before it. For writers that
// convert a text per line and need no copy of it afterwards.
size_t Utf16ToUtf8Into(const char16_t* text, size_t length, char* out);

// A new UTF-16 text in a block of N + 1 units; null for null. A text of at most
// one byte is read in the ANSI code page. Longer texts are read as UTF-8 where
// they are (4-byte sequences become surrogate pairs; encoded surrogates come
// back as themselves) and every other byte 80-FF as ISO 8859-1. A decoded zero
// ends the text.
char16_t* Utf8ToUtf16(const char* text);

// The same conversion of a non-null text into the caller's block of at least
// strlen(text) + 1 units, with a terminating zero; returns the number of units
// before it.
size_t Utf8ToUtf16Into(const char* text, char16_t* out);

// Where Utf8ToUtf16 of a non-null text ends or is cut to at most maxUnits
// (at least 3, so that no cut leaves a single byte, which would be read in the
// ANSI code page) units, so that a store can keep the UTF-8 and convert it later:
// Utf8ToUtf16 of the first bytes of text gives exactly the units kept. They
// end at the text's end, after a character that decodes to zero (kept, so that
// a text of several bytes is not read as a single one), or before the first
// character that does not fit. When units are left out (cut), the kept ones
// are maxUnits, or one fewer when the last of those would be a high
// surrogate: StoredTextUnits's rule, so a cut never splits a pair.
struct Utf8Prefix {
    size_t bytes;
    size_t units;
    bool cut;
};
Utf8Prefix MeasureUtf8Prefix(const char* text, size_t maxUnits);

#endif
