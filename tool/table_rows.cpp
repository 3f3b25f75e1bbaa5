#include "table_rows.h"

#include "process_objects.h"

int SelectAllRows(const char* table, PtrList<RowInfo>* rows)
{
    rows->Clear();
    // A failed selection cannot tell a missing table from a broken database,
    // so the table's presence is settled first.
    PtrList<char> tables;
    int code = database.ListTables(&tables);
    if (code != 0)
        return code;
    if (tables.FindNoCase(table) == nullptr)
        return 0;
    return database.SelectRows(table, rows, NoCondition, 0, 0, NoCondition, 0, 0);
}
