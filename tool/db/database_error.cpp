#include "db/database_error.h"

#include <sqlite3.h>

#include <cstdio>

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
        return ": the folder of igo.db is read-only, so no journal can be made";
    // A journal left by a run that did not finish: before anything reads
    // igo.db, the journal must be played back into it and then removed.
    case SQLITE_READONLY_ROLLBACK:
    case SQLITE_IOERR_DELETE:
        return ": igo.db needs the journal igo.db-journal rolled back, which needs write access to igo.db and its "
               "folder";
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
        std::printf("Database error: %s in igo.db is a%s %s, not a table%s\n", notATableName,
                    notATableKind[0] == 'i' ? "n" : "", notATableKind, suffix);
        return;
    }
    int extendedCode = code;
    const char* text = database.FailureText(code, &extendedCode);
    std::printf("Database error: %s%s (code %d)%s\n", text, CauseOf(extendedCode), code, suffix);
}
