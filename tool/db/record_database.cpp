/*
 * Runs the converter's SQL over one SQLite connection, which Open sets and Close releases; the
 * operations in between expect it to be open. Most operations format their text into a stack
 * buffer and hand it to a shared path: Execute for statements whose rows do not matter, RunUpdate
 * for updates with blobs, ReadOneBlob for a single lookup, and ForEachRow for results passed row
 * by row to a callback. The inserts prepare and step their statements themselves. The connection
 * also holds the last error, which the operations read straight after a failure and which Rollback
 * saves for FailureText. No operation begins a transaction on its own, so grouping several of them
 * is up to the caller.
 */
#include "db/record_database.h"

#include <sqlite3.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

// Indexed by TableIndex, so the order here and in that enum must change together. The extern
// declaration in the header gives the array external linkage; a const array would otherwise be
// private to this file.
const char* const kTableNames[3] = {"WPOIGLOUP_V1", "WPOILABEL_V1", "TRACKS_V1"};

namespace {

// A prepared statement, finalized when it goes out of scope, so that no
// statement is left open between operations on any path. Finalize gives the
// result of finalizing, where the operation reports it.
struct StatementFinalizer {
    // unique_ptr calls this for a non-null statement only. The result is dropped here, so a path
    // that has to report it calls Finalize before the scope ends.
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// SQLite's result of preparing text; statement holds the statement, null
// when preparing failed (or the text holds none).
int Prepare(sqlite3* connection, const char* text, Statement* statement)
{
    sqlite3_stmt* prepared = nullptr;
    // The length -1 makes SQLite read up to the terminator. No tail pointer is asked for, so only
    // the first statement of a text is compiled and anything after it is ignored.
    int code = sqlite3_prepare_v2(connection, text, -1, &prepared, nullptr);
    statement->reset(prepared);
    return code;
}

int Finalize(Statement& statement)
{
    // release() gives up ownership before finalizing; otherwise the destructor would finalize the
    // same statement a second time. A null statement gives 0.
    return sqlite3_finalize(statement.release());
}

// Formats a statement into a fixed buffer. A statement that would not fit is
// never run: the caller returns SQLITE_TOOBIG instead of a cut statement.
bool FormatStatement(char* buffer, size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the whole text needs, without the terminator. With a buffer of
    // 256, a length of 255 still fits and 256 does not; a negative value is a formatting error.
    return length >= 0 && static_cast<size_t>(length) < size;
}

// Binds a blob without copying (SQLITE_STATIC): every statement runs to its end
// before the operation returns, so the caller's bytes need only live for the
// call. A null pointer binds NULL; a pointer with length 0 an empty blob.
int BindBlob(sqlite3_stmt* statement, int index, const uint8_t* bytes, int32_t length)
{
    if (bytes == nullptr)
        return sqlite3_bind_null(statement, index);
    return sqlite3_bind_blob(statement, index, bytes, length, SQLITE_STATIC);
}

// Copies column `column` of the current row into a new array (also for NULL:
// an empty array of length 0).
bool CopyBlobColumn(sqlite3_stmt* statement, int column, uint8_t** data, int32_t* length)
{
    // The blob is fetched before its size because fetching may convert the value, and the size
    // must belong to the converted bytes. Both calls must come before the next step or finalize,
    // which ends the life of the pointer.
    const void* bytes = sqlite3_column_blob(statement, column);
    int32_t size = sqlite3_column_bytes(statement, column);
    // A new array of length 0 is still a non-null pointer, so null here means that memory ran out.
    // The outputs are set only after the copy is made, and the caller releases it with delete[].
    uint8_t* copy = new (std::nothrow) uint8_t[size > 0 ? size : 0];
    if (copy == nullptr)
        return false;
    if (size > 0)
        std::memcpy(copy, bytes, static_cast<size_t>(size));
    *data = copy;
    *length = size;
    return true;
}

// The RowCallback behind SelectRows and SelectRow. It reads columns by position, so their
// statements must select ROWID, F1, F2 and HDR in this order. A NULL HDR leaves hdr null, while an
// empty blob gives a non-null array of length 0.
int CollectRow(void* user, sqlite3_stmt* statement)
{
    PtrList<RowInfo>* list = static_cast<PtrList<RowInfo>*>(user);
    RowInfo* row = new (std::nothrow) RowInfo;
    if (row == nullptr)
        return SQLITE_NOMEM;
    row->rowId = sqlite3_column_int64(statement, 0);
    row->f1 = sqlite3_column_int(statement, 1);
    row->f2 = sqlite3_column_int(statement, 2);
    if (sqlite3_column_type(statement, 3) != SQLITE_NULL) {
        if (!CopyBlobColumn(statement, 3, &row->hdr, &row->hdrLength)) {
            delete row;
            return SQLITE_NOMEM;
        }
    }
    // Until Add succeeds the row belongs to this function, so a failed Add must delete it here.
    if (list->Add(row) < 0) {
        delete row;
        return SQLITE_NOMEM;
    }
    return 0;
}

}  // namespace

RecordDatabase::RecordDatabase() : connection(nullptr), keptCode(0), keptExtendedCode(0), keptText() {}

RecordDatabase::~RecordDatabase()
{
    Close();
}

int RecordDatabase::Open(const char16_t* fileName)
{
    // An open connection is kept and fileName is not looked at. As a failed open keeps its handle
    // too, a new attempt needs Close first.
    if (connection != nullptr)
        return 0;
    // The handle is kept even when the open fails, so that Close releases it.
    sqlite3_open16(fileName, &connection);
    // SQLite gives no handle at all only when it cannot allocate one, and then there is no
    // connection to ask for an error code.
    if (connection == nullptr)
        return SQLITE_NOMEM;
    int code = sqlite3_errcode(connection);
    if (code != 0)
        return code;
    Execute("PRAGMA synchronous = on;");
    return sqlite3_errcode(connection);
}

int RecordDatabase::Close()
{
    if (connection == nullptr)
        return 0;
    // sqlite3_close refuses while a statement is unfinalized and leaves the connection usable, so
    // the handle must not be dropped then.
    if (sqlite3_close(connection) != 0) {
        int code = sqlite3_errcode(connection);
        if (code != 0)
            return code;  // a statement is still open: keep the handle
    }
    // Makes a second Close, such as the destructor's, do nothing.
    connection = nullptr;
    return 0;
}

int RecordDatabase::Execute(const char* statementText)
{
    Statement statement;
    if (Prepare(connection, statementText, &statement) != 0)
        return sqlite3_errcode(connection);
    // Result rows are stepped over and dropped. The loop ends on success and on failure alike;
    // Finalize then returns the code of a failed step, or 0.
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
    }
    return Finalize(statement);
}

int RecordDatabase::CreateTable(const char* table)
{
    char text[516];
    // Identifiers cannot be bound as parameters, so the name goes into the text as it stands, here
    // twice: TRACKS_V1 gets the constraint TRACKS_V1_PK. An INTEGER column that is the whole
    // primary key is SQLite's alias for ROWID. That is why the inserts can leave ID out and the
    // other statements can address rows by ROWID, and why these ROWIDs survive a VACUUM.
    if (!FormatStatement(text, sizeof text,
                         "CREATE TABLE %s( ID INTEGER NOT NULL, F1 INTEGER, F2 INTEGER, HDR BLOB, DATA BLOB, "
                         "CONSTRAINT %s_PK PRIMARY KEY (ID) );",
                         table, table))
        return SQLITE_TOOBIG;
    int result = Execute(text);
    return result != 0 ? result : sqlite3_errcode(connection);
}

int RecordDatabase::DropTable(const char* table)
{
    char text[516];
    if (!FormatStatement(text, sizeof text, "DROP TABLE %s;", table))
        return SQLITE_TOOBIG;
    int result = Execute(text);
    return result != 0 ? result : sqlite3_errcode(connection);
}

int RecordDatabase::ClearTable(const char* table)
{
    char text[516];
    if (!FormatStatement(text, sizeof text, "DELETE FROM %s;", table))
        return SQLITE_TOOBIG;
    // When the delete fails, as it does for a missing table, the table is created empty instead.
    // The caller then gets the result of the create, not that of the delete.
    if (Execute(text) != 0)
        return CreateTable(table);
    return 0;
}

int RecordDatabase::Vacuum()
{
    // SQLite refuses VACUUM inside a transaction, so call this before BeginTransaction or after
    // Commit.
    int result = Execute("VACUUM;");
    return result != 0 ? result : sqlite3_errcode(connection);
}

// Returns 1 for success and 0 for failure, the reverse of the result codes that the other
// operations return.
int RecordDatabase::TryVacuum()
{
    return sqlite3_exec(connection, "vacuum", nullptr, nullptr, nullptr) == 0 ? 1 : 0;
}

int RecordDatabase::InsertRow(const char* table, int32_t f1, int32_t f2, const uint8_t* hdr, int32_t hdrLength,
                              const uint8_t* data, int32_t dataLength, int64_t* newRowId)
{
    char text[260];
    if (!FormatStatement(text, sizeof text, "insert into %s (F1, F2, HDR, DATA) values (%d, %d,?,?)", table, f1,
                         f2))
        return SQLITE_TOOBIG;
    Statement statement;
    if (Prepare(connection, text, &statement) != 0)
        return sqlite3_errcode(connection);
    // F1 and F2 are already in the text as numbers, so the blobs are parameters 1 and 2 here, but
    // 3 and 4 in InsertRows.
    int result = BindBlob(statement.get(), 1, hdr, hdrLength);
    if (result == 0)
        result = BindBlob(statement.get(), 2, data, dataLength);
    if (result != 0)
        return result;
    result = sqlite3_step(statement.get());
    if (result != SQLITE_DONE)
        return result;
    // SQLite keeps the last ROWID per connection, so it must be read before another insert runs.
    // On a failed insert *newRowId stays untouched.
    if (newRowId != nullptr)
        *newRowId = sqlite3_last_insert_rowid(connection);
    return Finalize(statement);
}

int RecordDatabase::InsertRows(const char* table, int32_t count, RowSource source, void* user)
{
    char text[260];
    if (!FormatStatement(text, sizeof text, "insert into %s (F1, F2, HDR, DATA) values (?,?,?,?)", table))
        return SQLITE_TOOBIG;
    Statement statement;
    if (Prepare(connection, text, &statement) != 0)
        return sqlite3_errcode(connection);
    // Rows inserted before a failure are not undone here. Outside a transaction each row is
    // committed on its own; inside one the caller decides with Rollback. With a count of 0 the
    // statement is still prepared, so a missing table is reported even then.
    for (int32_t i = 0; i < count; ++i) {
        // A fresh NewRow each time, so that a field the source leaves unset has its default and
        // not the previous row's value.
        NewRow row;
        if (!source(user, i, &row))
            return SQLITE_ABORT;
        int result = sqlite3_bind_int(statement.get(), 1, row.f1);
        if (result == 0)
            result = sqlite3_bind_int(statement.get(), 2, row.f2);
        if (result == 0)
            result = BindBlob(statement.get(), 3, row.hdr, row.hdrLength);
        if (result == 0)
            result = BindBlob(statement.get(), 4, row.data, row.dataLength);
        if (result == 0) {
            result = sqlite3_step(statement.get());
            if (result == SQLITE_DONE)
                result = 0;
        }
        if (result != 0)
            return result;
        if (row.newRowId != nullptr)
            *row.newRowId = sqlite3_last_insert_rowid(connection);
        // SQLite rejects new bindings on a statement that was stepped and not reset. Reset keeps
        // the old bindings, but all four parameters are bound again for the next row.
        sqlite3_reset(statement.get());
    }
    return Finalize(statement);
}

namespace {

// The update operations store NULL for a null pointer and for length 0.
int BindUpdateBlob(sqlite3_stmt* statement, int index, const uint8_t* bytes, int32_t length)
{
    // Differs from BindBlob for a non-null pointer with length 0: an insert stores an empty blob,
    // an update stores NULL.
    if (bytes == nullptr || length == 0)
        return sqlite3_bind_null(statement, index);
    return sqlite3_bind_blob(statement, index, bytes, length, SQLITE_STATIC);
}

// One parameter of an update. Its place in the array decides its number: element 0 is bound to the
// first question mark, element 1 to the second.
struct BlobArgument {
    const uint8_t* bytes;
    int32_t length;
};

// Shared by the updates that carry blobs. It returns 0 whenever the statement ran to its end, also
// when no row has the ROWID, so success does not prove that a row was changed.
int RunUpdate(sqlite3* connection, const char* text, const BlobArgument* blobs, int blobCount)
{
    Statement statement;
    if (Prepare(connection, text, &statement) != 0)
        return sqlite3_errcode(connection);
    for (int i = 0; i < blobCount; ++i) {
        int result = BindUpdateBlob(statement.get(), i + 1, blobs[i].bytes, blobs[i].length);
        if (result != 0)
            return result;
    }
    int result = sqlite3_step(statement.get());
    int finalized = Finalize(statement);
    if (result != SQLITE_DONE)
        return finalized != 0 ? finalized : result;
    return 0;
}

}  // namespace

int RecordDatabase::UpdateRow(const char* table, int64_t rowId, int32_t f1, int32_t f2, const uint8_t* hdr,
                              int32_t hdrLength, const uint8_t* data, int32_t dataLength)
{
    char text[256];
    // PRId64 matches int64_t on each platform, where a plain %d would read the argument wrongly.
    // With a 12-character table name and the longest possible numbers the text has 100 characters,
    // well inside the buffer.
    if (!FormatStatement(text, sizeof text, "update %s SET F1=%d,F2=%d,HDR=?,DATA=? where ROWID=%" PRId64 ";", table,
                         f1, f2, rowId))
        return SQLITE_TOOBIG;
    // The order must follow the question marks in the text: HDR first, then DATA.
    const BlobArgument blobs[2] = {{hdr, hdrLength}, {data, dataLength}};
    return RunUpdate(connection, text, blobs, 2);
}

int RecordDatabase::UpdateFields(const char* table, int64_t rowId, int32_t f1, int32_t f2)
{
    char text[260];
    if (!FormatStatement(text, sizeof text, "update %s SET F1=%d, F2=%d where ROWID=%" PRId64 ";", table, f1, f2,
                         rowId))
        return SQLITE_TOOBIG;
    // There is nothing to bind, so plain Execute is enough. HDR and DATA keep their values.
    int result = Execute(text);
    return result != 0 ? result : sqlite3_errcode(connection);
}

int RecordDatabase::UpdateHeader(const char* table, int64_t rowId, const uint8_t* hdr, int32_t hdrLength)
{
    char text[256];
    if (!FormatStatement(text, sizeof text, "update %s SET HDR=? where ROWID=%" PRId64 ";", table, rowId))
        return SQLITE_TOOBIG;
    // A null pointer or a length of 0 sets HDR to NULL and so removes the stored header.
    const BlobArgument blob = {hdr, hdrLength};
    return RunUpdate(connection, text, &blob, 1);
}

int RecordDatabase::UpdateData(const char* table, int64_t rowId, const uint8_t* data, int32_t dataLength)
{
    char text[256];
    if (!FormatStatement(text, sizeof text, "update %s SET DATA=? where ROWID=%" PRId64 ";", table, rowId))
        return SQLITE_TOOBIG;
    const BlobArgument blob = {data, dataLength};
    return RunUpdate(connection, text, &blob, 1);
}

int RecordDatabase::DeleteRow(const char* table, int64_t rowId)
{
    char text[260];
    if (!FormatStatement(text, sizeof text, "DELETE FROM %s where ROWID=%" PRId64 ";", table, rowId))
        return SQLITE_TOOBIG;
    // Deleting a ROWID that does not exist also gives 0.
    return Execute(text);
}

namespace {

// Steps a one-row lookup whose DATA is in column dataColumn (and ROWID in
// column 0 when rowId is given). The outputs are written only when a row was
// read; 101 when there is none.
struct DataPass {
    // ForEachRow passes on a single user pointer, so the caller's callback and its own pointer
    // travel together in this struct.
    DataCallback callback;
    void* user;
};

// Adapts a DataCallback to ForEachRow's convention: true becomes 0, false becomes SQLITE_ABORT.
// SQLite returns a null pointer for an empty blob as well, so the callback cannot tell it from
// NULL.
int PassRowData(void* user, sqlite3_stmt* statement)
{
    const DataPass* pass = static_cast<const DataPass*>(user);
    // The blob pointer first, then the length of those same bytes.
    const uint8_t* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement, 1));
    int32_t length = sqlite3_column_bytes(statement, 1);
    return pass->callback(pass->user, sqlite3_column_int64(statement, 0), data, length) ? 0 : SQLITE_ABORT;
}

// Only the first row is looked at. A row whose DATA is NULL still yields an allocated array of
// length 0, which the caller has to delete[].
int ReadOneBlob(sqlite3* connection, const char* text, int dataColumn, uint8_t** data, int32_t* length,
                int64_t* rowId)
{
    Statement statement;
    if (Prepare(connection, text, &statement) != 0)
        return sqlite3_errcode(connection);
    int result = sqlite3_step(statement.get());
    if (result != SQLITE_ROW) {
        int finalized = Finalize(statement);
        // SQLITE_DONE means that no row matched and is returned as it is. For a real failure the
        // code from finalizing is preferred.
        return result == SQLITE_DONE || finalized == 0 ? result : finalized;
    }
    if (rowId != nullptr)
        *rowId = sqlite3_column_int64(statement.get(), 0);
    // The copy has to be made while the statement stands on its row; the statement is finalized on
    // return and its column memory goes with it.
    if (!CopyBlobColumn(statement.get(), dataColumn, data, length))
        return SQLITE_NOMEM;
    return 0;
}

}  // namespace

int RecordDatabase::ReadData(const char* table, int64_t rowId, uint8_t** data, int32_t* length)
{
    char text[256];
    if (!FormatStatement(text, sizeof text, "select DATA from %s WHERE ROWID=%" PRId64, table, rowId))
        return SQLITE_TOOBIG;
    // DATA is the only column selected, hence column 0, and no ROWID is asked for since the caller
    // already has it.
    return ReadOneBlob(connection, text, 0, data, length, nullptr);
}

int RecordDatabase::ReadAllData(const char* table, DataCallback callback, void* user)
{
    char text[256];
    // The text has no ORDER BY; the ascending order comes from SQLite scanning the table by its
    // ROWID.
    if (!FormatStatement(text, sizeof text, "select ROWID, DATA from %s", table))
        return SQLITE_TOOBIG;
    // A local struct is enough because ForEachRow makes all its callbacks before it returns.
    DataPass pass = {callback, user};
    return ForEachRow(text, PassRowData, &pass);
}

int RecordDatabase::SelectByKey1(const char* table, int32_t key, uint8_t** data, int32_t* length, int64_t* rowId)
{
    char text[256];
    if (!FormatStatement(text, sizeof text, "select ROWID, DATA from %s WHERE key1=%d", table, key))
        return SQLITE_TOOBIG;
    return ReadOneBlob(connection, text, 1, data, length, rowId);
}

int RecordDatabase::ForEachRow(const char* statementText, RowCallback callback, void* user)
{
    Statement statement;
    Prepare(connection, statementText, &statement);
    int code = sqlite3_errcode(connection);
    // A text without any statement prepares without an error but gives a null statement; it is
    // reported as misuse instead of being stepped.
    if (code != 0 || statement == nullptr)
        return code != 0 ? code : SQLITE_MISUSE;
    int result;
    for (;;) {
        result = sqlite3_step(statement.get());
        if (result != SQLITE_ROW)
            break;
        // A callback must not use SQLITE_DONE (101) as its reason to stop: the test after the loop
        // would take it for the normal end and return 0.
        result = callback(user, statement.get());
        if (result != 0)
            break;
    }
    int finalized = Finalize(statement);
    if (result == SQLITE_DONE)
        return 0;
    // A failing step reports its generic code; finalize gives the specific one.
    return (result == SQLITE_ERROR && finalized != 0) ? finalized : result;
}

// For field 1 with 10 and 20, Between gives "F1>=10 AND F1<=20" and Outside gives "(F1<10 OR
// F1>20)"; both bounds belong to Between, neither to Outside. The other operators ignore second.
// The longest text, a Between with two 11-character numbers, has 35 characters, so 64 bytes are
// enough.
void RecordDatabase::FormatCondition(char* output, int field, int op, int32_t first, int32_t second)
{
    const size_t size = 64;
    switch (op) {
    case Equal: std::snprintf(output, size, "F%d=%d", field, first); break;
    case NotEqual: std::snprintf(output, size, "F%d<>%d", field, first); break;
    case Less: std::snprintf(output, size, "F%d<%d", field, first); break;
    case Greater: std::snprintf(output, size, "F%d>%d", field, first); break;
    case LessOrEqual: std::snprintf(output, size, "F%d<=%d", field, first); break;
    case GreaterOrEqual: std::snprintf(output, size, "F%d>=%d", field, first); break;
    case Between: std::snprintf(output, size, "F%d>=%d AND F%d<=%d", field, first, field, second); break;
    // The parentheses are needed because AND binds tighter than OR in SQL: without them a second
    // condition joined by AND would apply to the right half only.
    case Outside: std::snprintf(output, size, "(F%d<%d OR F%d>%d)", field, first, field, second); break;
    default: break;
    }
}

int RecordDatabase::SelectRows(const char* table, PtrList<RowInfo>* list, int f1Op, int32_t f1First,
                               int32_t f1Second, int f2Op, int32_t f2First, int32_t f2Second)
{
    // An unknown operator would leave a hole in the statement's condition.
    if (f1Op < NoCondition || f1Op > Outside || f2Op < NoCondition || f2Op > Outside)
        return SQLITE_MISUSE;
    // Rows of an earlier selection in an owning list are deleted here, so pointers to them must no
    // longer be used. A rejected operator returns before this and leaves the list as it was.
    list->Clear();
    char first[64] = "";
    char second[64] = "";
    if (f1Op != NoCondition)
        FormatCondition(first, 1, f1Op, f1First, f1Second);
    if (f2Op != NoCondition)
        FormatCondition(second, 2, f2Op, f2First, f2Second);
    bool any = f1Op != NoCondition || f2Op != NoCondition;
    bool both = f1Op != NoCondition && f2Op != NoCondition;
    char text[256];
    // Equal 5 on F1 and Greater 3 on F2 end the text with "WHERE F1=5 AND F2>3". Unused parts are
    // empty strings and leave only extra blanks, which SQL ignores.
    if (!FormatStatement(text, sizeof text, "select ROWID, F1, F2, HDR from %s%s %s %s %s", table,
                         any ? " WHERE" : "", first, both ? "AND" : "", second))
        return SQLITE_TOOBIG;
    // The rows are allocated one by one, so the list should own them. When the query fails midway,
    // the rows read so far stay in the list.
    return ForEachRow(text, CollectRow, list);
}

int RecordDatabase::SelectRow(const char* table, RowInfo** row, int64_t rowId)
{
    char text[260];
    if (!FormatStatement(text, sizeof text, "select ROWID, F1, F2, HDR from %s WHERE ROWID=%" PRId64, table,
                         rowId))
        return SQLITE_TOOBIG;
    // A non-owning list, so that the row outlives it and passes to the caller, who deletes it.
    // This is also why the failure path has to delete by hand what was collected.
    PtrList<RowInfo> collected(0);
    int result = ForEachRow(text, CollectRow, &collected);
    // A missing row is a success with *row null, unlike ReadData, which returns 101. On failure
    // *row is not written.
    if (result == 0)
        *row = collected.Count() > 0 ? collected.At(0) : nullptr;
    else
        for (int32_t i = 0; i < collected.Count(); ++i)
            delete collected.At(i);
    return result;
}

int RecordDatabase::ListTables(PtrList<char>* list)
{
    list->Clear();
    char** result = nullptr;
    int rows = 0;
    int columns = 0;
    sqlite3_get_table(connection, "select name from sqlite_master where type='table'", &result, &rows, &columns,
                      nullptr);
    int code = sqlite3_errcode(connection);
    if (code != 0) {
        sqlite3_free_table(result);
        return code;
    }
    // Row 0 holds the column heading. The names are copied into arrays of our
    // own, since the list releases its texts with delete[].
    for (int i = 1; i <= rows; ++i) {
        // sqlite3_get_table returns one flat array, row after row. With two tables and one column,
        // element 0 is the heading and elements 1 and 2 are the names.
        const char* name = result[i * columns];
        if (name == nullptr)
            continue;
        size_t size = std::strlen(name) + 1;
        char* copy = new (std::nothrow) char[size];
        if (copy == nullptr) {
            sqlite3_free_table(result);
            return SQLITE_NOMEM;
        }
        std::memcpy(copy, name, size);
        // The list must be an owning one, or the copies would never be released. Names added
        // before a failure stay in it.
        if (list->Add(copy) < 0) {
            delete[] copy;
            sqlite3_free_table(result);
            return SQLITE_NOMEM;
        }
    }
    sqlite3_free_table(result);
    return 0;
}

int RecordDatabase::FindTable(const char* table, bool* present)
{
    PtrList<char> names;
    int code = ListTables(&names);
    *present = names.FindNoCase(table) != nullptr;
    return code;
}

int RecordDatabase::TableExists(const char* table)
{
    bool present = false;
    FindTable(table, &present);
    return present ? 1 : 0;
}

int RecordDatabase::NonTableKind(const char* name, char* kind, size_t capacity)
{
    // Emptied first, so that kind holds a terminated text on each way out, failures included. A
    // capacity of 0 writes nothing.
    if (capacity > 0)
        kind[0] = '\0';
    Statement statement;
    if (Prepare(connection, "select type from sqlite_master where name=? collate nocase and type in ('view','index')",
                &statement) != 0)
        return sqlite3_errcode(connection);
    // The name is a value here, not an identifier, so it can be bound and needs no quoting.
    int result = sqlite3_bind_text(statement.get(), 1, name, -1, SQLITE_STATIC);
    if (result == 0) {
        result = sqlite3_step(statement.get());
        if (result == SQLITE_ROW) {
            const unsigned char* type = sqlite3_column_text(statement.get(), 0);
            // Copied before Finalize, which ends the life of the column text. A kind longer than
            // the buffer is cut and still terminated.
            std::snprintf(kind, capacity, "%s", type != nullptr ? reinterpret_cast<const char*>(type) : "");
            result = 0;
        } else if (result == SQLITE_DONE) {
            result = 0;
        }
    }
    int finalized = Finalize(statement);
    return result != 0 ? (finalized != 0 ? finalized : result) : 0;
}

int RecordDatabase::SchemaEntryCount(const char* name, int32_t* count)
{
    *count = 0;
    Statement statement;
    if (Prepare(connection, "select count(*) from sqlite_master where name=? collate nocase", &statement) != 0)
        return sqlite3_errcode(connection);
    int result = sqlite3_bind_text(statement.get(), 1, name, -1, SQLITE_STATIC);
    if (result == 0) {
        result = sqlite3_step(statement.get());
        // count(*) gives one row even when nothing matches, so a name that does not occur arrives
        // here as a 0.
        if (result == SQLITE_ROW) {
            *count = sqlite3_column_int(statement.get(), 0);
            result = 0;
        }
    }
    int finalized = Finalize(statement);
    return result != 0 ? (finalized != 0 ? finalized : result) : 0;
}

int RecordDatabase::BeginTransaction()
{
    // SQLite's plain begin is deferred: locks are taken at the first read or write, so a busy
    // database shows up there and not here. Transactions do not nest; a second begin fails.
    return Execute("begin transaction");
}

int RecordDatabase::Commit()
{
    // A commit that fails because the database is busy leaves the transaction open, so it can be
    // tried again or rolled back.
    return Execute("commit");
}

int RecordDatabase::Rollback()
{
    // Read before any other call on the connection can replace it. SQLITE_ROW and SQLITE_DONE are
    // no failures and are not kept; an earlier kept failure then remains.
    int code = connection != nullptr ? sqlite3_errcode(connection) : 0;
    if (code != 0 && code != SQLITE_ROW && code != SQLITE_DONE) {
        keptCode = code;
        keptExtendedCode = sqlite3_extended_errcode(connection);
        // SQLite may overwrite its message on the next call, so the text is copied, cut to 255
        // characters if it is longer.
        std::snprintf(keptText, sizeof keptText, "%s", sqlite3_errmsg(connection));
    }
    // The library ends the transaction itself after some failures (a full
    // disk); a rollback then would only replace the connection's message.
    if (connection != nullptr && sqlite3_get_autocommit(connection) != 0)
        return 0;
    return Execute("rollback");
}

const char* RecordDatabase::FailureText(int code, int* extendedCode) const
{
    // Result codes compare by their primary part: the tool's operations
    // return primary codes, the connection holds extended ones.
    if (connection != nullptr && code != 0 && (sqlite3_errcode(connection) & 0xFF) == (code & 0xFF)) {
        *extendedCode = sqlite3_extended_errcode(connection);
        // The low byte of an extended code is its primary code: 778 & 0xFF is 10, so the two
        // match. The text belongs to the connection and is valid only until its next operation;
        // use or copy it before that.
        return sqlite3_errmsg(connection);
    }
    if (keptCode != 0 && (keptCode & 0xFF) == (code & 0xFF)) {
        *extendedCode = keptExtendedCode;
        // Valid until a later Rollback keeps another failure, or until this object is destroyed.
        return keptText;
    }
    *extendedCode = code;
    return ErrorText(code);
}

const char* RecordDatabase::ErrorText(int code)
{
    // The text is static in the library: it needs no open connection and must not be freed.
    return sqlite3_errstr(code);
}
