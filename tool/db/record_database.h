#ifndef LUMTRA_DB_RECORD_DATABASE_H
#define LUMTRA_DB_RECORD_DATABASE_H

#include <cstddef>
#include <cstdint>

#include "db/ptr_list.h"

// The SQLite header stays out of our headers.
struct sqlite3;
struct sqlite3_stmt;

// One selected row: ROWID, F1, F2 and an owned copy of HDR.
struct RowInfo {
    RowInfo() = default;
    ~RowInfo() { delete[] hdr; }
    RowInfo(const RowInfo&) = delete;
    RowInfo& operator=(const RowInfo&) = delete;

    int64_t rowId = -1;
    int32_t f1 = 0;
    int32_t f2 = 0;
    int32_t hdrLength = 0;
    uint8_t* hdr = nullptr;
};

// Condition operators of SelectRows; the first condition tests F1, the second F2.
enum ConditionOp {
    NoCondition = 0,
    Equal = 1,
    NotEqual = 2,
    Less = 3,
    Greater = 4,
    LessOrEqual = 5,
    GreaterOrEqual = 6,
    Between = 7,
    Outside = 8,
};

// Called by ForEachRow for each result row; 0 goes on, nonzero stops the
// enumeration and becomes its result.
typedef int (*RowCallback)(void* user, sqlite3_stmt* statement);

// Called by ReadAllData for each row with its ROWID and its DATA, which are
// lent for the duration of the call only (null with length 0 for NULL). True
// goes on; false stops the pass, which then returns SQLITE_ABORT (as
// sqlite3_exec does for its callback): why it stopped is the caller's to keep.
typedef bool (*DataCallback)(void* user, int64_t rowId, const uint8_t* data, int32_t length);

// One row for InsertRows: what InsertRow takes, and where to store the
// ROWID the library assigns (may be null).
struct NewRow {
    int32_t f1 = 0;
    int32_t f2 = 0;
    const uint8_t* hdr = nullptr;
    int32_t hdrLength = 0;
    const uint8_t* data = nullptr;
    int32_t dataLength = 0;
    int64_t* newRowId = nullptr;
};

// Called by InsertRows for row number index (0 to count - 1) to fill row; its
// blobs must stay valid until the next call or the end of InsertRows. True
// goes on; false stops the insert before that row, and InsertRows returns
// SQLITE_ABORT.
typedef bool (*RowSource)(void* user, int32_t index, NewRow* row);

// The tables of iGO.db that the tool uses, in this order.
enum TableIndex { PoiGroupTable = 0, PoiLabelTable = 1, TrackTable = 2 };
extern const char* const kTableNames[3];

// The only wrapper of an SQLite connection and of every SQL statement of the
// converter. Every table has the five columns ID, F1, F2, HDR, DATA.
//
// Results: 0 for success, otherwise the library's result code (101 when a
// lookup finds no row). Statements are formatted into fixed buffers; one that
// would not fit is not run and the operation returns SQLITE_TOOBIG (18).
// Every statement is finalized before its operation returns.
//
// Blobs are bound without copying: the caller's buffer must stay valid for the
// duration of the call, and need not live longer.
class RecordDatabase {
public:
    RecordDatabase();
    ~RecordDatabase();
    RecordDatabase(const RecordDatabase&) = delete;
    RecordDatabase& operator=(const RecordDatabase&) = delete;

    int Open(const char16_t* fileName);
    int Close();
    int Execute(const char* statement);

    int CreateTable(const char* table);
    int DropTable(const char* table);
    int ClearTable(const char* table);
    int Vacuum();
    int TryVacuum();

    int InsertRow(const char* table, int32_t f1, int32_t f2, const uint8_t* hdr, int32_t hdrLength,
                  const uint8_t* data, int32_t dataLength, int64_t* newRowId);
    // count rows, each as InsertRow would insert it, through one statement
    // prepared once for all the rows of the call and finalized before it
    // returns: "insert into %s (F1, F2, HDR, DATA) values (?,?,?,?)", F1 and
    // F2 bound. Stops at the first failure with its result code, or with
    // SQLITE_ABORT when the source stops it.
    int InsertRows(const char* table, int32_t count, RowSource source, void* user);
    int UpdateRow(const char* table, int64_t rowId, int32_t f1, int32_t f2, const uint8_t* hdr,
                  int32_t hdrLength, const uint8_t* data, int32_t dataLength);
    int UpdateFields(const char* table, int64_t rowId, int32_t f1, int32_t f2);
    int UpdateHeader(const char* table, int64_t rowId, const uint8_t* hdr, int32_t hdrLength);
    int UpdateData(const char* table, int64_t rowId, const uint8_t* data, int32_t dataLength);
    int DeleteRow(const char* table, int64_t rowId);

    // The DATA copy is a new array (new[]) owned by the caller.
    int ReadData(const char* table, int64_t rowId, uint8_t** data, int32_t* length);
    int SelectByKey1(const char* table, int32_t key, uint8_t** data, int32_t* length, int64_t* rowId);

    // Every row's ROWID and DATA in one pass, in ascending ROWID: the rows
    // that SelectRows without conditions lists, each with what ReadData would
    // give for it, without a statement per row or a copy of each blob. Runs
    // "select ROWID, DATA from %s", prepared once for all the rows of the
    // call and finalized before it returns. Result as ForEachRow, and
    // SQLITE_ABORT when the callback stopped the pass.
    int ReadAllData(const char* table, DataCallback callback, void* user);

    int SelectRows(const char* table, PtrList<RowInfo>* list, int f1Op, int32_t f1First, int32_t f1Second,
                   int f2Op, int32_t f2First, int32_t f2Second);
    int SelectRow(const char* table, RowInfo** row, int64_t rowId);
    int ForEachRow(const char* statement, RowCallback callback, void* user);
    // Writes the condition text for one field into output (64 bytes); nothing
    // for an operator outside 1 to 8.
    static void FormatCondition(char* output, int field, int op, int32_t first, int32_t second);

    int ListTables(PtrList<char>* list);
    // Whether the names that ListTables lists hold the table, ASCII letters
    // compared without regard to case, into *present: 0, or the listing's
    // result code (present then tells only what was listed before the
    // failure). The one test of a table's presence, under TableExists and
    // db/table_rows.h.
    int FindTable(const char* table, bool* present);
    // 1 when FindTable finds the table, else 0; the listing's result is not
    // looked at.
    int TableExists(const char* table);
    // The kind ("view", "index") of a schema object that has the name, ASCII
    // letters compared without regard to case, and that is no table: these
    // share the tables' names, so such an object stands where the table
    // would. Written into kind (capacity bytes with the terminator); "" when
    // there is none. 0, or the library's result code.
    int NonTableKind(const char* name, char* kind, size_t capacity);
    // How many schema entries have the name, ASCII letters compared without
    // regard to case, into *count. 0, or the library's result code.
    int SchemaEntryCount(const char* name, int32_t* count);

    int BeginTransaction();
    int Commit();
    // Also keeps the connection's failure as it stood before the rollback
    // for FailureText: a rollback after a failure replaces SQLite's message
    // of it, which the report of that failure still needs.
    int Rollback();

    // The library's English text for a result code.
    static const char* ErrorText(int code);
    // SQLite's message for the failure that gave code, which names its cause
    // ("no such column: DATA"), and its extended code: the connection's when
    // the connection still holds that failure, else the one that Rollback
    // kept, else ErrorText with code itself.
    const char* FailureText(int code, int* extendedCode) const;

    // The open connection (null when closed), for the one call that must
    // reach it from outside the wrapper: sqlite3_interrupt, which the
    // interruption handler makes from a signal, where no operation of this
    // class may run.
    sqlite3* Connection() const { return connection; }

private:
    sqlite3* connection;
    int keptCode;
    int keptExtendedCode;
    char keptText[256];
};

#endif
