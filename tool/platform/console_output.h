#ifndef LUMTRA_PLATFORM_CONSOLE_OUTPUT_H
#define LUMTRA_PLATFORM_CONSOLE_OUTPUT_H

// The converter prints UTF-8. A Windows console shows bytes in its own code
// page (850, 437, ...), which turns every accented name into other
// characters. When standard output is a console, this makes what is printed
// reach it as UTF-16 through WriteConsoleW, whatever its code page; output
// redirected to a file or a pipe stays UTF-8 bytes. Called once, before the
// first output; does nothing elsewhere.
void ShowUtf8OutputInTheConsole();

#endif
