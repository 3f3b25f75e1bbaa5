#ifndef LUMTRA_PLATFORM_INTERRUPTION_H
#define LUMTRA_PLATFORM_INTERRUPTION_H

struct sqlite3;

// A run ended from outside (Ctrl-C, a closed terminal or console window, a
// termination request) must not end in the middle of writing: the database
// would be left with half-written pages beside its journal, and a file would
// be left half-written. The handlers installed here only note the request and
// ask the database library to stop the statement that is running; the command
// sees Interrupted() at its next check, fails as after any other failure
// (rolling back, removing its temporary file) and reports it.

// Installs the handlers (SIGINT, SIGTERM and SIGHUP on POSIX systems, the
// console's control events on Windows) and ignores SIGPIPE, so that output to
// a closed pipe fails as a write instead of ending the run. A signal that was
// ignored when the program started stays ignored. Called once, before
// anything is created.
void CatchInterruptions();

// The connection whose running statement an interruption stops; null for
// none. Set once the database is open.
void InterruptOnSignal(sqlite3* connection);

// True once an interruption was requested.
bool Interrupted();

// Prints "Interrupted; <fileName> was not changed".
void ReportInterruption(const char* fileName);

#endif
