#ifndef LUMTRA_PLATFORM_INTERRUPTION_H
#define LUMTRA_PLATFORM_INTERRUPTION_H

struct sqlite3;

// A run ended from outside (Ctrl-C, a closed terminal or console window, a
// termination request) must not end in the middle of writing: the database
// would be left with half-written pages beside its journal, and a file would
// be left half-written. The handlers installed here only note the request and
// ask the database library to stop the statement that is running; the command
// sees Interrupted() at its next check and fails as after any other failure
// (rolling back, removing its temporary file), printing nothing: the command
// line (RunCommandLine) reports the interruption, naming the file that the
// command protects.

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

// True once Interrupted() answered true: the command saw the interruption and
// ends because of it. An interruption that came only after the command's last
// check (after it had printed a failure of its own) is not reported again.
bool InterruptionNoticed();

// Prints "Interrupted; <fileName> was not changed", once per run: a command
// may still report its own interruption (the KML reader does) before the
// command line would.
void ReportInterruption(const char* fileName);

#endif
