#ifndef LUMTRA_TEXT_ASCII_CASE_H
#define LUMTRA_TEXT_ASCII_CASE_H

// Comparison of 8-bit text with the case of ASCII letters ignored, as the C
// library does in its default locale; bytes 80-FF compare as they are, so the
// result never depends on the process locale.

inline char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool AsciiEqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        if (AsciiLower(*a) != AsciiLower(*b))
            return false;
        if (*a == '\0')
            return true;
    }
}

#endif
