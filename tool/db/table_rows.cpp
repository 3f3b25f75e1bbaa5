/*
 * Both readers ask FindTable first and run their query only when the table is present; otherwise
 * they hand back its result, success or failure, unchanged.
 */
#include "db/table_rows.h"

DbResult FindTable(RecordDatabase& database, const char* table, bool* present)
{
    int code = database.FindTable(table, present);
    if (code != 0)
        *present = false;
    if (code != 0 || *present)
        return code;
    char kind[16];
    code = database.NonTableKind(table, kind, sizeof kind);
    // With code 0 and an empty kind the name is absent altogether: the last return then gives
    // success while *present stays false.
    if (code == 0 && kind[0] != '\0')
        // The kinds that NonTableKind finds, as literals that outlive the result.
        return DbResult::NotATable(table, kind[0] == 'i' ? "index" : "view");
    return code;
}

DbResult SelectAllRows(RecordDatabase& database, const char* table, PtrList<RowInfo>* rows)
{
    // Cleared before the lookup, so that an early return leaves no rows from an earlier call.
    rows->Clear();
    bool present = false;
    DbResult found = FindTable(database, table, &present);
    if (!found.Ok() || !present)
        return found;
    return database.SelectRows(table, rows, NoCondition, 0, 0, NoCondition, 0, 0);
}

DbResult ReadAllRowData(RecordDatabase& database, const char* table, DataCallback callback, void* user)
{
    bool present = false;
    DbResult found = FindTable(database, table, &present);
    if (!found.Ok() || !present)
        return found;
    return database.ReadAllData(table, callback, user);
}
