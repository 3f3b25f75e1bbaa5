#ifndef LUMTRA_DB_DATABASE_ERROR_H
#define LUMTRA_DB_DATABASE_ERROR_H

#include "db/db_result.h"

// Keeps table and kind ("view", "index") for the next ReportDatabaseError and
// returns StopReason::NotATable.
DbResult NotATable(const char* table, const char* kind);

// Prints on standard output, followed by suffix and a line break:
// "Database error: <text> (code <n>)", where <text> is SQLite's message for
// the failure (RecordDatabase::FailureText of the process-wide database),
// with the cause added where SQLite's words mislead: a folder in which no
// journal can be made, a journal left behind that needs write access to be
// rolled back. For StopReason::NotATable: "Database error: <table> in igo.db
// is a <kind>, not a table". The encoder passes "; igo.db was not changed".
void ReportDatabaseError(DbResult result, const char* suffix = "");

#endif
