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

#endif
