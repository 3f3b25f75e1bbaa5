#include "platform/ansi_code_page.h"

#ifdef _WIN32
#include <windows.h>

char16_t AnsiByteToUtf16(unsigned char ansi)
{
    char in = static_cast<char>(ansi);
    wchar_t out = 0;
    // A lead byte of a double-byte code page alone converts to nothing; its
    // ISO 8859-1 reading is then the best guess.
    if (MultiByteToWideChar(CP_ACP, 0, &in, 1, &out, 1) != 1)
        return ansi;
    return static_cast<char16_t>(out);
}

#else

namespace {
// Windows-1252 bytes 80 to 9F; every other byte is the code point of its value.
const char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

char16_t AnsiByteToUtf16(unsigned char ansi)
{
    if (ansi >= 0x80 && ansi <= 0x9F)
        return kWindows1252High[ansi - 0x80];
    return ansi;
}

#endif
