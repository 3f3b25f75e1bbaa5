#ifndef LUMTRA_XML_XML_TEXT_VALUE_H
#define LUMTRA_XML_XML_TEXT_VALUE_H

#include <cstddef>

// Writes the value of the raw text [begin, end) to out and returns its length
// (no terminator written). Line ends are normalized (CopyWithLineFeeds);
// character references become their characters, so "&#13;" still gives a CR;
// comments, processing instructions and document type declarations standing
// in the text are left out,
// so the pieces around them join. The text must hold only complete ones (the
// reader has scanned it before). The result is never longer than the raw
// text: every reference is longer than the bytes it stands for.
size_t DecodeTextValue(const char* begin, const char* end, char* out);

// One reference at amp (an "&"), within [amp, end): on success its
// characters are written to out, *written is set and the byte after the ";" is
// returned. Returns null when amp starts no reference that is decoded: a bare
// "&", an unknown name, "&#0;", a surrogate, a code point above U+10FFFF. Such
// an "&" stays as written, so hand-written files with a bare "&" keep working.
// Copies [begin, end) to out with every CR LF pair and every CR alone
// written as one LF, as XML asks of a reader before anything else, and
// returns the length written (never more than the input's). Without this a
// stored CR LF would come back with one more CR after every decode and encode.
size_t CopyWithLineFeeds(const char* begin, const char* end, char* out);

const char* DecodeCharacterReference(const char* amp, const char* end, char* out, size_t* written);

#endif
