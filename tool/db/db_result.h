#ifndef LUMTRA_DB_DB_RESULT_H
#define LUMTRA_DB_DB_RESULT_H

// Why the tool itself stopped work on the database: failures that are not
// the database's, kept apart from SQLite's result codes.
enum class StopReason {
    None,
    // igo.db holds a view or an index under the name of a table that the
    // tool reads or writes; read as a missing table it would give an empty
    // file. The result carries the table's name and the kind for the report.
    NotATable,
    OutOfMemory,
    // A request to end the run came (interruption.h).
    Interrupted,
    // A schema that SQLite itself does not find damaged yet, but would on
    // the next open of igo.db.
    DamagedSchema,
};

// The end of a task on the database: success, the library's result code of
// the failure, or a reason of the tool's own. An SQLite result converts to
// it, so that a task can return what an operation of RecordDatabase returned.
class DbResult {
public:
    DbResult(int sqliteCode = 0) : code(sqliteCode), reason(StopReason::None) {}
    DbResult(StopReason stopReason) : code(0), reason(stopReason) {}

    // StopReason::NotATable for table, which is a kind ("view", "index")
    // instead. Both texts must outlive the result: the tool's table names
    // and the kinds' literals do.
    static DbResult NotATable(const char* table, const char* kind)
    {
        DbResult result(StopReason::NotATable);
        result.notATable = table;
        result.notATableKind = kind;
        return result;
    }

    bool Ok() const { return code == 0 && reason == StopReason::None; }
    // 0 for success and for a reason of the tool's.
    int SqliteCode() const { return code; }
    StopReason Reason() const { return reason; }
    // For StopReason::NotATable, else empty.
    const char* Table() const { return notATable; }
    const char* TableKind() const { return notATableKind; }

private:
    int code;
    StopReason reason;
    const char* notATable = "";
    const char* notATableKind = "";
};

#endif
