#ifndef LUMTRA_PLATFORM_C_LOCALE_FLOAT_H
#define LUMTRA_PLATFORM_C_LOCALE_FLOAT_H

// strtof in the C locale, whatever the process locale: KML always writes a
// decimal point, and a process locale with a decimal comma (set by a host
// program, or by LC_NUMERIC in a future main) must not turn 38.7 into 38.
float ScanFloatInCLocale(const char* text, char** end);

#endif
