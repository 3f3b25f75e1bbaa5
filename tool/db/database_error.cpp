#include "db/database_error.h"

#include <sqlite3.h>

#include <cstdio>

#include "messages.h"
#include "process_objects.h"

namespace {

char notATableName[64];
char notATableKind[16];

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

}  // namespace

int NotATable(const char* table, const char* kind)
{
    std::snprintf(notATableName, sizeof notATableName, "%s", table);
    std::snprintf(notATableKind, sizeof notATableKind, "%s", kind);
    return kNotATable;
}

void ReportDatabaseError(int code, const char* suffix)
{
    if (code == kNotATable) {
        std::printf(NotATableMessage, notATableName, notATableKind[0] == 'i' ? "n" : "", notATableKind, suffix);
        return;
    }
    int extendedCode = code;
    const char* text = database.FailureText(code, &extendedCode);
    std::printf(DatabaseErrorMessage, text, CauseOf(extendedCode), code, suffix);
}
