#ifndef LUMTRA_TEXT_UTF8_WRITER_H
#define LUMTRA_TEXT_UTF8_WRITER_H

#include <cstddef>
#include <cstdint>

// Writes the UTF-8 form of codePoint (at most 0x10FFFF) to out, 1 to 4 bytes
// without a terminator, and returns their count. A surrogate, D800 to DFFF,
// takes the 3-byte form like any other value below 0x10000: the database's
// texts may hold lone ones, and they are kept, not dropped. Inline: the
// decode writes every character of every text through it.
inline size_t WriteUtf8(uint32_t codePoint, char* out)
{
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

#endif
