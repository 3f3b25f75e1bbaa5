/*
 * Tells whether a process id is in use, through a process handle on Windows and a signal test
 * elsewhere.
 */
#include "platform/process_alive.h"

#ifdef _WIN32
#include <windows.h>

bool ProcessRunning(qint64 processId)
{
    if (processId <= 0 || processId > qint64(MAXDWORD))
        return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(processId));
    if (process == nullptr)
        // A process that exists but may not be looked at still holds its id.
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    // An ended process can still be opened while someone holds a handle to it, so the exit code
    // decides.
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}
#else
#include <cerrno>
#include <csignal>
#include <sys/types.h>

bool ProcessRunning(qint64 processId)
{
    // kill gives 0 and negative ids a meaning of their own, as groups of processes. An id too
    // large for pid_t would be cut to another one: with 32 bits, 4294967301 becomes 5.
    if (processId <= 0 || processId != qint64(pid_t(processId)))
        return false;
    // Signal 0 delivers nothing and only checks; EPERM means that the process exists but belongs
    // to someone else.
    return ::kill(pid_t(processId), 0) == 0 || errno == EPERM;
}
#endif
