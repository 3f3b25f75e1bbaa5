#include "platform/c_locale_float.h"

#ifdef _WIN32
#include "text/scan_float_c.h"

// Windows' C runtime has no strtof_l, and the strtof of mingw-w64 follows the
// process locale; ScanFloatC reads in the C locale without one.
float ScanFloatInCLocale(const char* text, char** end)
{
    return ScanFloatC(text, end);
}

#else
#include <locale.h>
#include <stdlib.h>

float ScanFloatInCLocale(const char* text, char** end)
{
    // The C locale is made once and kept for the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtof_l(text, end, locale);
}

#endif
