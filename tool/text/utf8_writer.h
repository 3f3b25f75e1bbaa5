#ifndef LUMTRA_TEXT_UTF8_WRITER_H
#define LUMTRA_TEXT_UTF8_WRITER_H

#include <cstdint>

// Writes the UTF-8 form of codePoint (at most 0x10FFFF) to out, 1 to 4 bytes
// without a terminator, and returns the position after them. A surrogate,
// D800 to DFFF, takes the 3-byte form like any other value below 0x10000: the
// database's texts may hold lone ones, and they are kept, not dropped.
// Inline, and advancing a pointer rather than returning a count: the decode
// writes every character of every text through it, and compilers keep this
// form as fast as the conversion loop written out by hand.
inline char* WriteUtf8(uint32_t codePoint, char* out)
{
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

#endif
