#ifndef LUMTRA_DB_TABLE_ROWS_H
#define LUMTRA_DB_TABLE_ROWS_H

#include "db/db_result.h"
#include "db/ptr_list.h"
#include "db/record_database.h"

// Whether table exists in database: success with present set, or the
// failure. A failed selection cannot tell a missing table from a broken
// database, so the table's presence is settled first. A view or an index of
// the table's name is DbResult::NotATable, naming table (which must outlive
// the result, as the tool's table names do).
DbResult FindTable(RecordDatabase& database, const char* table, bool* present);

// Fills rows with every row of table of database, in ROWID order. A table
// that does not exist has no rows (a new igo.db has no tables at all), which
// is not a failure; any other failure of the database is returned.
DbResult SelectAllRows(RecordDatabase& database, const char* table, PtrList<RowInfo>* rows);

// Hands every row of table, in ROWID order, with its DATA to callback in one
// pass (RecordDatabase::ReadAllData); a table that does not exist has no
// rows, as above.
DbResult ReadAllRowData(RecordDatabase& database, const char* table, DataCallback callback, void* user);

#endif
