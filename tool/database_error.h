#ifndef LUMTRA_DATABASE_ERROR_H
#define LUMTRA_DATABASE_ERROR_H

#include "db/db_result.h"

// Prints on standard output, followed by suffix and a line break:
// "Database error: <text> (code <n>)", where <text> is SQLite's message for
// the failure (RecordDatabase::FailureText of the process-wide database),
// with the cause added where SQLite's words mislead: a folder in which no
// journal can be made, a journal left behind that needs write access to be
// rolled back. For StopReason::NotATable: "Database error: <table> in igo.db
// is a <kind>, not a table", of the table and kind that the result carries.
// The encoder passes "; igo.db was not changed".
void ReportDatabaseError(DbResult result, const char* suffix = "");

#endif
