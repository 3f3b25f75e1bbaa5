#ifndef LUMTRA_PLATFORM_ANSI_CODE_PAGE_H
#define LUMTRA_PLATFORM_ANSI_CODE_PAGE_H

// The UTF-16 unit that the system's ANSI code page gives one byte. On Windows
// that is the code page in force (CP_ACP); elsewhere Windows-1252, which the
// front end's texts use, with its five unassigned bytes mapped to the control
// characters of the same value as Windows maps them.
char16_t AnsiByteToUtf16(unsigned char ansi);

#endif
