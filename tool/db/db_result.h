#ifndef LUMTRA_DB_DB_RESULT_H
#define LUMTRA_DB_DB_RESULT_H

// Why the tool itself stopped work on the database: failures that are not
// the database's, kept apart from SQLite's result codes.
enum class StopReason {
    None,
    // igo.db holds a view or an index under the name of a table that the
    // tool reads or writes; read as a missing table it would give an empty
    // file (db/database_error.h keeps its name and kind for the report).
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

    bool Ok() const { return code == 0 && reason == StopReason::None; }
    // 0 for success and for a reason of the tool's.
    int SqliteCode() const { return code; }
    StopReason Reason() const { return reason; }

private:
    int code;
    StopReason reason;
};

#endif
