#ifndef LUMTRA_DB_DATABASE_ERROR_H
#define LUMTRA_DB_DATABASE_ERROR_H

// Prints "Database error: <library text> (code <n>)" followed by suffix and a
// line break on standard output. The encoder passes "; igo.db was not changed".
void ReportDatabaseError(int code, const char* suffix = "");

#endif
