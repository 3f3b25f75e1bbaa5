#ifndef LUMTRA_TEXT_TEXT_CONVERSION_H
#define LUMTRA_TEXT_TEXT_CONVERSION_H

// Lenient conversions between the database's zero-terminated UTF-16 texts and
// the UTF-8 of KML files. Results are new arrays (new[]) owned by the caller;
// null when memory is exhausted.

// A new UTF-8 text in a block of 3 * L + 1 bytes; an empty text for null.
char* Utf16ToUtf8(const char16_t* text);

// A new UTF-16 text in a block of N + 1 units; null for null.
char16_t* Utf8ToUtf16(const char* text);

#endif
