#ifndef LUMTRA_PLATFORM_REGULAR_FILE_H
#define LUMTRA_PLATFORM_REGULAR_FILE_H

#include <cstdio>
#include <string>

enum class OpenResult { Opened, Missing, NotAFile };

// Opens name for reading in binary, refusing anything but a regular file
// before reading from it: opening a named pipe waits for a writer that may
// never come. On POSIX systems the open itself does not wait (O_NONBLOCK,
// which changes nothing for the reads of a regular file). The test is made on
// what was opened, so the name cannot change in between; on Windows, where
// only a name can be tested before opening, on the name too. A file opened
// here is regular: its readers need not ask again.
OpenResult OpenRegularFile(const std::string& name, std::FILE** file);

#endif
