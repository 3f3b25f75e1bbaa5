#ifndef LUMTRA_TEXT_UTF16_SURROGATES_H
#define LUMTRA_TEXT_UTF16_SURROGATES_H

#include <cstdint>

// How UTF-16 holds a character beyond U+FFFF: a high surrogate (D800 to DBFF)
// followed by a low one (DC00 to DFFF), ten bits of the character's offset
// from 0x10000 in each. The database's texts are UTF-16, the files' UTF-8, so
// every conversion between them and every cut of a stored text meets pairs.

inline constexpr uint32_t kFirstSupplementaryCodePoint = 0x10000;

inline bool IsHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

inline bool IsLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

inline bool IsSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The character of a high and a low surrogate.
inline uint32_t CombineSurrogates(uint32_t high, uint32_t low)
{
    return kFirstSupplementaryCodePoint + ((high - 0xD800) << 10) + (low - 0xDC00);
}

struct SurrogatePair {
    char16_t high;
    char16_t low;
};

// The two units of codePoint, from 0x10000 to 0x10FFFF.
inline SurrogatePair SplitIntoSurrogates(uint32_t codePoint)
{
    uint32_t offset = codePoint - kFirstSupplementaryCodePoint;
    return {static_cast<char16_t>(0xD800 + (offset >> 10)), static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}

#endif
