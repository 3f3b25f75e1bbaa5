#ifndef LUMTRA_PLATFORM_HELD_FILE_H
#define LUMTRA_PLATFORM_HELD_FILE_H

// True when systemError, the system's error of a file that could not be
// opened (sqlite3_system_errno), says that another program holds the file
// open without sharing it (Windows' ERROR_SHARING_VIOLATION and
// ERROR_LOCK_VIOLATION). Always false on POSIX systems, where an open file
// does not keep others from opening it.
bool HeldByAnotherProgram(int systemError);

#endif
