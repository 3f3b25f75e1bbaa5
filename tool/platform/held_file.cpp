/*
 * Matches a failed open's error against two Windows codes; elsewhere ignores it.
 */
#include "platform/held_file.h"

#ifdef _WIN32
#include <windows.h>

bool HeldByAnotherProgram(int systemError)
{
    // Access denied (5) gives false.
    return systemError == ERROR_SHARING_VIOLATION || systemError == ERROR_LOCK_VIOLATION;
}

#else

bool HeldByAnotherProgram(int)
{
    return false;
}

#endif
