/*
 * Gates whole-table reads on a presence check, so the select statement runs only for a table known
 * to exist.
 */
#include "db/table_rows.h"

#include "db/database_error.h"
#include "process_objects.h"

DbResult FindTable(const char* table, bool* present)
{
    int code = database.FindTable(table, present);
    // A listing that fails midway may already have set it.
    if (code != 0)
        *present = false;
    if (code != 0 || *present)
        return code;
    char kind[16];
    code = database.NonTableKind(table, kind, sizeof kind);
    // Otherwise a view of this name would pass for an absent table, hence an empty one.
    if (code == 0 && kind[0] != '\0')
        return NotATable(table, kind);
    return code;
}

DbResult SelectAllRows(const char* table, PtrList<RowInfo>* rows)
{
    // Comes first so that the early return leaves no earlier rows.
    rows->Clear();
    bool present = false;
    DbResult found = FindTable(table, &present);
    if (!found.Ok() || !present)
        return found;
    return database.SelectRows(table, rows, NoCondition, 0, 0, NoCondition, 0, 0);
}

DbResult ReadAllRowData(const char* table, DataCallback callback, void* user)
{
    bool present = false;
    DbResult found = FindTable(table, &present);
    if (!found.Ok() || !present)
        return found;
    return database.ReadAllData(table, callback, user);
}
