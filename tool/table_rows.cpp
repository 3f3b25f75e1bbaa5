#include "table_rows.h"

#include "process_objects.h"

namespace {

// A failed selection cannot tell a missing table from a broken database, so
// the table's presence is settled first: 0 and present set, or the code of
// the failure.
int FindTable(const char* table, bool* present)
{
    PtrList<char> tables;
    int code = database.ListTables(&tables);
    *present = code == 0 && tables.FindNoCase(table) != nullptr;
    return code;
}

}  // namespace

int SelectAllRows(const char* table, PtrList<RowInfo>* rows)
{
    rows->Clear();
    bool present = false;
    int code = FindTable(table, &present);
    if (code != 0 || !present)
        return code;
    return database.SelectRows(table, rows, NoCondition, 0, 0, NoCondition, 0, 0);
}

int ReadAllRowData(const char* table, DataCallback callback, void* user)
{
    bool present = false;
    int code = FindTable(table, &present);
    if (code != 0 || !present)
        return code;
    return database.ReadAllData(table, callback, user);
}
