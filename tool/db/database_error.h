#ifndef LUMTRA_DB_DATABASE_ERROR_H
#define LUMTRA_DB_DATABASE_ERROR_H

// A result of the tool's own, no SQLite code: igo.db holds a view or an
// index under the name of a table that the tool reads or writes. Read as a
// missing table it would give an empty file; NotATable keeps the name and
// kind for the report.
const int kNotATable = -1;

// Keeps table and kind ("view", "index") for the next ReportDatabaseError and
// returns kNotATable.
int NotATable(const char* table, const char* kind);

// Prints on standard output, followed by suffix and a line break:
// "Database error: <text> (code <n>)", where <text> is SQLite's message for
// the failure (RecordDatabase::FailureText of the process-wide database),
// with the cause added where SQLite's words mislead: a folder in which no
// journal can be made, a journal left behind that needs write access to be
// rolled back. For kNotATable: "Database error: <table> in igo.db is a
// <kind>, not a table". The encoder passes "; igo.db was not changed".
void ReportDatabaseError(int code, const char* suffix = "");

#endif
