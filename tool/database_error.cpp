#include "database_error.h"

#include <sqlite3.h>

#include <cstdio>

#include "messages.h"
#include "platform/held_file.h"
#include "process_objects.h"

namespace {

// What SQLite's "attempt to write a readonly database" and "disk I/O error"
// leave out, by extended code.
const char* CauseOf(int extendedCode)
{
    switch (extendedCode) {
    case SQLITE_READONLY_DIRECTORY:
        return ReadOnlyFolderCause;
    // A journal left by a run that did not finish: before anything reads
    // igo.db, the journal must be played back into it and then removed.
    case SQLITE_READONLY_ROLLBACK:
    case SQLITE_IOERR_DELETE:
        return JournalRollbackCause;
    default:
        return "";
    }
}

// The tool's own reasons are reported in the words and with the number of
// the SQLite code that they stand nearest to, as users and the front end
// have always seen them.
int ReportedCode(const DbResult& result)
{
    switch (result.Reason()) {
    case StopReason::OutOfMemory: return SQLITE_NOMEM;
    case StopReason::Interrupted: return SQLITE_INTERRUPT;
    case StopReason::DamagedSchema: return SQLITE_CORRUPT;
    case StopReason::None:
    case StopReason::NotATable: break;
    }
    return result.SqliteCode();
}

}  // namespace

void ReportDatabaseError(DbResult result, const char* suffix)
{
    if (result.Reason() == StopReason::NotATable) {
        const char* kind = result.TableKind();
        std::printf(NotATableMessage, result.Table(), kind[0] == 'i' ? "n" : "", kind, suffix);
        return;
    }
    int code = ReportedCode(result);
    // A file that another program holds open without sharing it (on
    // Windows) cannot be opened at all, and SQLite then says only "unable to
    // open database file". The system's error tells that case from a missing
    // folder or a name refused.
    sqlite3* connection = database.Connection();
    if ((code & 0xFF) == SQLITE_CANTOPEN && connection != nullptr &&
        HeldByAnotherProgram(sqlite3_system_errno(connection))) {
        std::printf(DatabaseOpenElsewhereMessage, code, suffix);
        return;
    }
    int extendedCode = code;
    const char* text = database.FailureText(code, &extendedCode);
    std::printf(DatabaseErrorMessage, text, CauseOf(extendedCode), code, suffix);
}
