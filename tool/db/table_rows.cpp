#include "db/table_rows.h"

#include "db/database_error.h"
#include "process_objects.h"

int FindTable(const char* table, bool* present)
{
    PtrList<char> tables;
    int code = database.ListTables(&tables);
    *present = code == 0 && tables.FindNoCase(table) != nullptr;
    if (code != 0 || *present)
        return code;
    char kind[16];
    code = database.NonTableKind(table, kind, sizeof kind);
    if (code == 0 && kind[0] != '\0')
        return NotATable(table, kind);
    return code;
}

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
