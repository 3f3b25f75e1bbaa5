#include "platform/interruption.h"

#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <initializer_list>

#include "messages.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Lock-free atomics may be used from a signal handler, and on Windows the
// console handler runs on a thread of its own.
std::atomic<sqlite3*> interruptedConnection(nullptr);

#ifdef _WIN32

std::atomic<bool> interrupted(false);

void Interrupt()
{
    interrupted = true;
    sqlite3* connection = interruptedConnection.load();
    if (connection != nullptr)
        sqlite3_interrupt(connection);
}

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    Interrupt();
    // For a closed window, a logoff or a shutdown the system ends the process
    // as soon as this handler returns. Waiting here gives the main thread the
    // system's grace period to roll back and exit on its own, which ends this
    // thread too.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        Sleep(INFINITE);
    return TRUE;
}

#else

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnSignal(int)
{
    interrupted = 1;
    // sqlite3_interrupt only sets a flag of the connection: safe here.
    sqlite3* connection = interruptedConnection.load();
    if (connection != nullptr)
        sqlite3_interrupt(connection);
}

#endif

// Only the main thread reads the request, so these two need no atomics.
bool noticed = false;
bool reported = false;

}  // namespace

void CatchInterruptions()
{
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the handler asks for the stop, the
    // command does it at its next check.
    action.sa_flags = SA_RESTART;
    for (int caught : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored from the start stays ignored: a run under nohup is
        // meant to outlive its terminal, and a shell's background job to
        // outlive a Ctrl-C typed for the foreground.
        struct sigaction previous;
        if (sigaction(caught, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(caught, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void InterruptOnSignal(sqlite3* connection)
{
    interruptedConnection.store(connection);
}

bool Interrupted()
{
    if (interrupted != 0)
        noticed = true;
    return noticed;
}

bool InterruptionNoticed()
{
    return noticed;
}

void ReportInterruption(const char* fileName)
{
    if (reported)
        return;
    reported = true;
    std::printf(InterruptedMessage, fileName);
}
