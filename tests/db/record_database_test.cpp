/*
 * Exercises RecordDatabase against a real SQLite file: changing and selecting rows, table
 * handling, transactions, opening and closing, and the texts kept for failures. The fixture opens
 * the database and creates one table, and its helpers insert rows, list the F1 values that a
 * condition selects, and ask SQLite for a column's storage class. Most calls return an SQLite
 * result code, 0 for success, and hand their results back through pointers. Several tests preset
 * those outputs with odd values to show whether a call wrote them.
 */
#include "db/record_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

const char* const kTable = "WPOILABEL_V1";

// Each test gets a database file of its own in a fresh directory.
class RecordDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(db.Open(u"igo.db"), 0);
        ASSERT_EQ(db.CreateTable(kTable), 0);
    }

    // Uses EXPECT because GoogleTest's ASSERT macros need a function that returns void; a failed
    // insert is therefore reported, but the test goes on.
    int64_t Insert(int32_t f1, int32_t f2 = 0)
    {
        const uint8_t data[3] = {1, 2, 3};
        int64_t rowId = 0;
        EXPECT_EQ(db.InsertRow(kTable, f1, f2, nullptr, 0, data, 3, &rowId), 0);
        return rowId;
    }

    // b matters only to the operators with two bounds, Between and Outside. The condition on F2
    // always gets 0 as its second bound, so it suits the one-value operators.
    std::vector<int32_t> SelectedF1(int f1Op, int32_t a, int32_t b, int f2Op = NoCondition, int32_t c = 0)
    {
        PtrList<RowInfo> rows;
        EXPECT_EQ(db.SelectRows(kTable, &rows, f1Op, a, b, f2Op, c, 0), 0);
        std::vector<int32_t> values;
        for (int32_t i = 0; i < rows.Count(); ++i)
            values.push_back(rows.At(i)->f1);
        return values;
    }

    // The storage class of a column, read with SQL of our own.
    std::string TypeOf(const char* column, int64_t rowId)
    {
        std::string sql = std::string("select typeof(") + column + ") from " + kTable +
                          " where ROWID=" + std::to_string(rowId);
        char** result = nullptr;
        int rows = 0, columns = 0;
        sqlite3_get_table(db.Connection(), sql.c_str(), &result, &rows, &columns, nullptr);
        // result[0] holds the column name and result[1] the value. The text is copied here because
        // the table is freed next; a missing row gives an empty string.
        std::string type = rows == 1 ? result[1] : "";
        sqlite3_free_table(result);
        return type;
    }

    TempDir dir;
    RecordDatabase db;
};

TEST_F(RecordDatabaseTest, InsertHandsBackRowIdsFromOne)
{
    EXPECT_EQ(Insert(10), 1);
    EXPECT_EQ(Insert(11), 2);
}

TEST_F(RecordDatabaseTest, ReadDataCopiesTheBlobAndReportsMissingRows)
{
    int64_t rowId = Insert(0);
    uint8_t* data = nullptr;
    int32_t length = -1;
    ASSERT_EQ(db.ReadData(kTable, rowId, &data, &length), 0);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(data[2], 3);
    delete[] data;

    uint8_t* untouched = nullptr;
    int32_t untouchedLength = 77;
    // A missing row is told by SQLITE_DONE alone: neither output is written, so a caller must
    // check the code before using or deleting the array.
    EXPECT_EQ(db.ReadData(kTable, 99, &untouched, &untouchedLength), SQLITE_DONE);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(untouchedLength, 77);
}

TEST_F(RecordDatabaseTest, NullAndEmptyBlobsFollowEachOperationsRule)
{
    const uint8_t byte = 7;
    int64_t rowId = 0;
    // Insert: a null pointer is NULL, a pointer with length 0 an empty blob.
    ASSERT_EQ(db.InsertRow(kTable, 0, 0, nullptr, 0, &byte, 0, &rowId), 0);
    EXPECT_EQ(TypeOf("HDR", rowId), "null");
    EXPECT_EQ(TypeOf("DATA", rowId), "blob");
    // Update: length 0 is NULL too.
    ASSERT_EQ(db.UpdateRow(kTable, rowId, 0, 0, &byte, 1, &byte, 0), 0);
    EXPECT_EQ(TypeOf("HDR", rowId), "blob");
    EXPECT_EQ(TypeOf("DATA", rowId), "null");

    // A NULL DATA reads as a new empty array.
    uint8_t* data = nullptr;
    int32_t length = -1;
    ASSERT_EQ(db.ReadData(kTable, rowId, &data, &length), 0);
    EXPECT_EQ(length, 0);
    // An empty result is still an allocated array, which sets it apart from the untouched pointer
    // of a missing row.
    EXPECT_NE(data, nullptr);
    delete[] data;
}

// An UPDATE that matches no row succeeds in SQLite, so a result of 0 does not prove that the row
// exists. Reading the table back shows that row 42 was not created either.
TEST_F(RecordDatabaseTest, UpdatesOfMissingRowsChangeNothing)
{
    const uint8_t byte = 7;
    Insert(5);
    EXPECT_EQ(db.UpdateRow(kTable, 42, 1, 1, nullptr, 0, &byte, 1), 0);
    EXPECT_EQ(db.UpdateFields(kTable, 42, 1, 1), 0);
    EXPECT_EQ(db.UpdateData(kTable, 42, &byte, 1), 0);
    EXPECT_EQ(SelectedF1(NoCondition, 0, 0), std::vector<int32_t>{5});
}

TEST_F(RecordDatabaseTest, UpdateFieldsHeaderDataAndDelete)
{
    int64_t rowId = Insert(1, 2);
    const uint8_t header[2] = {9, 8};
    EXPECT_EQ(db.UpdateFields(kTable, rowId, 30, 40), 0);
    EXPECT_EQ(db.UpdateHeader(kTable, rowId, header, 2), 0);
    RowInfo* row = nullptr;
    ASSERT_EQ(db.SelectRow(kTable, &row, rowId), 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->f1, 30);
    EXPECT_EQ(row->f2, 40);
    ASSERT_EQ(row->hdrLength, 2);
    EXPECT_EQ(row->hdr[1], 8);
    // SelectRow allocates the RowInfo and the caller deletes it.
    delete row;

    EXPECT_EQ(db.DeleteRow(kTable, rowId), 0);
    // A non-null marker, never dereferenced: it shows that SelectRow itself writes null for a
    // missing row. It returns 0 then, unlike ReadData, so callers must test the pointer.
    row = reinterpret_cast<RowInfo*>(1);
    EXPECT_EQ(db.SelectRow(kTable, &row, rowId), 0);
    EXPECT_EQ(row, nullptr);
}

// A ROWID past 32 bits (SQLite's are 64-bit) is addressed as itself, never
// as the row its low 32 bits would name.
TEST_F(RecordDatabaseTest, RowIdsPastThirtyTwoBitsAddressTheirOwnRow)
{
    const int64_t big = 4294967301;  // low 32 bits: 5
    // This row is the decoy: an id cut to 32 bits would land on it.
    ASSERT_EQ(db.Execute("insert into WPOILABEL_V1 (ID, F1) values (5, 5)"), 0);
    ASSERT_EQ(db.Execute("insert into WPOILABEL_V1 (ID, F1) values (4294967300, 6)"), 0);
    // SQLite gives a new row the largest ROWID plus one, here 4294967300 + 1.
    EXPECT_EQ(Insert(7), big);

    PtrList<RowInfo> rows;
    ASSERT_EQ(db.SelectRows(kTable, &rows, NoCondition, 0, 0, NoCondition, 0, 0), 0);
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_EQ(rows.At(2)->rowId, big);

    const uint8_t header[1] = {9};
    const uint8_t data[2] = {4, 2};
    EXPECT_EQ(db.UpdateRow(kTable, big, 70, 71, header, 1, data, 2), 0);
    EXPECT_EQ(db.UpdateFields(kTable, big, 72, 73), 0);
    EXPECT_EQ(db.UpdateHeader(kTable, big, header, 1), 0);
    EXPECT_EQ(db.UpdateData(kTable, big, data, 2), 0);
    RowInfo* row = nullptr;
    ASSERT_EQ(db.SelectRow(kTable, &row, big), 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->rowId, big);
    // UpdateRow wrote 70 and UpdateFields then 72, so the later call reached the same row.
    EXPECT_EQ(row->f1, 72);
    delete row;
    uint8_t* copy = nullptr;
    int32_t length = 0;
    ASSERT_EQ(db.ReadData(kTable, big, &copy, &length), 0);
    // Insert stored 3 bytes, so a length of 2 proves that the update reached this row.
    EXPECT_EQ(length, 2);
    delete[] copy;

    EXPECT_EQ(db.DeleteRow(kTable, big), 0);
    // A delete by the low 32 bits would have taken row 5 instead and left 7 in the list.
    EXPECT_EQ(SelectedF1(NoCondition, 0, 0), (std::vector<int32_t>{5, 6}));
}

TEST_F(RecordDatabaseTest, SelectRowsAppliesTheConditionOperators)
{
    // F2 is 1 for odd F1 and 0 for even, which gives the combined condition below something to
    // filter.
    for (int32_t f1 = 0; f1 <= 7; ++f1)
        Insert(f1, f1 % 2);
    EXPECT_EQ(SelectedF1(NoCondition, 0, 0), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(SelectedF1(Equal, 3, 0), (std::vector<int32_t>{3}));
    EXPECT_EQ(SelectedF1(NotEqual, 3, 0), (std::vector<int32_t>{0, 1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(SelectedF1(Less, 2, 0), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(SelectedF1(Greater, 6, 0), (std::vector<int32_t>{7}));
    EXPECT_EQ(SelectedF1(LessOrEqual, 1, 0), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(SelectedF1(GreaterOrEqual, 6, 0), (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(SelectedF1(Between, 2, 5), (std::vector<int32_t>{2, 3, 4, 5}));
    // The exact complement of Between: the bounds 2 and 5 belong to Between and are left out here.
    EXPECT_EQ(SelectedF1(Outside, 2, 5), (std::vector<int32_t>{0, 1, 6, 7}));
    // Both conditions must hold: F1 from 2 to 5 gives 2, 3, 4, 5, and F2 = 1 keeps 3 and 5.
    EXPECT_EQ(SelectedF1(Between, 2, 5, Equal, 1), (std::vector<int32_t>{3, 5}));
}

TEST_F(RecordDatabaseTest, SelectRowsRejectsUnknownOperatorsWithoutRunning)
{
    Insert(1);
    PtrList<RowInfo> rows;
    // An operator outside the known set is refused in either position, here 9 for F1 and -1 for F2
    // below, rather than taken as no condition.
    EXPECT_EQ(db.SelectRows(kTable, &rows, 9, 0, 0, NoCondition, 0, 0), SQLITE_MISUSE);
    EXPECT_EQ(db.SelectRows(kTable, &rows, NoCondition, 0, 0, -1, 0, 0), SQLITE_MISUSE);
    EXPECT_EQ(rows.Count(), 0);
}

TEST_F(RecordDatabaseTest, FormatConditionWritesTheOperatorTexts)
{
    struct Case {
        int op;
        const char* text;
    };
    const Case cases[] = {
        {Equal, "F2=-2147483648"},
        {NotEqual, "F2<>-2147483648"},
        {Less, "F2<-2147483648"},
        {Greater, "F2>-2147483648"},
        {LessOrEqual, "F2<=-2147483648"},
        {GreaterOrEqual, "F2>=-2147483648"},
        {Between, "F2>=-2147483648 AND F2<=-2147483648"},
        {Outside, "(F2<-2147483648 OR F2>-2147483648)"},
        {9, ""},
    };
    for (const Case& c : cases) {
        char text[64] = "";
        // The argument 2 picks the column F2. INT32_MIN is the widest int32_t in decimal, 11
        // characters, so these are the longest texts each operator can give.
        RecordDatabase::FormatCondition(text, 2, c.op, INT32_MIN, INT32_MIN);
        EXPECT_STREQ(text, c.text) << "operator " << c.op;
        // Between is the longest: 4 + 11 for the first comparison, 5 for the AND with its spaces,
        // 4 + 11 for the second, 35 in all. A buffer needs one more for the terminating zero.
        EXPECT_LE(std::string(text).size(), 35u);
    }
}

// SQLite answers a missing table, a table that already exists and an unknown column with the same
// SQLITE_ERROR, so the code alone does not tell them apart.
TEST_F(RecordDatabaseTest, MissingTablesAndDuplicatesReportGeneralErrors)
{
    PtrList<RowInfo> rows;
    EXPECT_EQ(db.SelectRows("NOPE_V1", &rows, NoCondition, 0, 0, NoCondition, 0, 0), SQLITE_ERROR);
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_EQ(db.DropTable("NOPE_V1"), SQLITE_ERROR);
    EXPECT_EQ(db.CreateTable(kTable), SQLITE_ERROR);
    // ClearTable makes a missing table and empties an existing one.
    EXPECT_EQ(db.ClearTable("NEW_V1"), 0);
    EXPECT_EQ(db.TableExists("NEW_V1"), 1);
    // Puts a row in first, so that the empty result below shows that ClearTable removed it.
    Insert(1);
    EXPECT_EQ(db.ClearTable(kTable), 0);
    EXPECT_TRUE(SelectedF1(NoCondition, 0, 0).empty());
    // The five-column layout has no key1 column.
    uint8_t* data = nullptr;
    int32_t length = 0;
    EXPECT_EQ(db.SelectByKey1(kTable, 1, &data, &length, nullptr), SQLITE_ERROR);
}

TEST_F(RecordDatabaseTest, ListsTablesAndFindsThemIgnoringCase)
{
    ASSERT_EQ(db.CreateTable("TRACKS_V1"), 0);
    PtrList<char> names;
    ASSERT_EQ(db.ListTables(&names), 0);
    ASSERT_EQ(names.Count(), 2);
    // TRACKS_V1 would come first in alphabetical order, so the names are not sorted.
    EXPECT_STREQ(names.At(0), kTable);
    // The answer is 1 or 0 for found or not found, so 0 here does not mean success as it does for
    // most other calls.
    EXPECT_EQ(db.TableExists("wpoilabel_v1"), 1);
    EXPECT_EQ(db.TableExists("WPOIGLOUP_V1"), 0);
}

TEST_F(RecordDatabaseTest, OverlongStatementsAreNotRun)
{
    std::string longName(300, 'T');
    EXPECT_EQ(db.CreateTable(longName.c_str()), SQLITE_TOOBIG);
    EXPECT_EQ(db.InsertRow(longName.c_str(), 0, 0, nullptr, 0, nullptr, 0, nullptr), SQLITE_TOOBIG);
    PtrList<RowInfo> rows;
    // Two Between conditions with the widest numbers make the longest statement SelectRows can
    // build for a given name.
    EXPECT_EQ(db.SelectRows(longName.c_str(), &rows, Between, INT32_MIN, INT32_MIN, Between, INT32_MIN, INT32_MIN),
              SQLITE_TOOBIG);
    // Names of up to 142 characters fit every template, with the widest numbers.
    std::string fitting(142, 'T');
    EXPECT_EQ(db.CreateTable(fitting.c_str()), 0);
    EXPECT_EQ(db.InsertRow(fitting.c_str(), INT32_MIN, INT32_MIN, nullptr, 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(db.SelectRows(fitting.c_str(), &rows, Between, INT32_MIN, INT32_MIN, Between, INT32_MIN, INT32_MIN),
              0);
    // The row holds INT32_MIN in both fields, and both ranges run from INT32_MIN to INT32_MIN, so
    // it is found only if the long statement arrived whole.
    EXPECT_EQ(rows.Count(), 1);
}

TEST_F(RecordDatabaseTest, RollbackUndoesATransaction)
{
    Insert(1);
    ASSERT_EQ(db.BeginTransaction(), 0);
    // SQLite's DROP TABLE is part of the transaction, so the rollback brings back the table
    // together with its row.
    ASSERT_EQ(db.DropTable(kTable), 0);
    ASSERT_EQ(db.Rollback(), 0);
    EXPECT_EQ(SelectedF1(NoCondition, 0, 0), std::vector<int32_t>{1});
    ASSERT_EQ(db.BeginTransaction(), 0);
    Insert(2);
    ASSERT_EQ(db.Commit(), 0);
    EXPECT_EQ(SelectedF1(NoCondition, 0, 0), (std::vector<int32_t>{1, 2}));
}

TEST_F(RecordDatabaseTest, SecondOpenKeepsTheFirstConnection)
{
    sqlite3* first = db.Connection();
    // Returns 0 although other.db does not become the connection; switching files takes a Close
    // first.
    EXPECT_EQ(db.Open(u"other.db"), 0);
    EXPECT_EQ(db.Connection(), first);
}

TEST_F(RecordDatabaseTest, CloseWithAnOpenStatementKeepsTheConnection)
{
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.Connection(), "select 1", -1, &statement, nullptr), SQLITE_OK);
    // SQLite refuses to close a connection that has an unfinalized statement. The pointer must
    // survive that, or the second Close below would have nothing left to close.
    EXPECT_EQ(db.Close(), SQLITE_BUSY);
    EXPECT_NE(db.Connection(), nullptr);
    sqlite3_finalize(statement);
    EXPECT_EQ(db.Close(), 0);
    EXPECT_EQ(db.Connection(), nullptr);
    // Closing what is already closed counts as success.
    EXPECT_EQ(db.Close(), 0);
}

TEST(RecordDatabase, BusyDatabaseFailsAtOnce)
{
    TempDir dir;
    RecordDatabase writer;
    RecordDatabase reader;
    ASSERT_EQ(writer.Open(u"igo.db"), 0);
    ASSERT_EQ(writer.CreateTable(kTable), 0);
    ASSERT_EQ(reader.Open(u"igo.db"), 0);
    // In SQLite's rollback journal mode an exclusive transaction keeps other connections from
    // reading as well as writing. The reader is opened before it, so the lock meets only its
    // select.
    ASSERT_EQ(writer.Execute("begin exclusive"), 0);
    PtrList<RowInfo> rows;
    EXPECT_EQ(reader.SelectRows(kTable, &rows, NoCondition, 0, 0, NoCondition, 0, 0), SQLITE_BUSY);
    EXPECT_STREQ(RecordDatabase::ErrorText(SQLITE_BUSY), "database is locked");
    writer.Rollback();
}

// The message of a failure outlives the rollback that follows it, and a
// later failure of another code does not take it.
TEST_F(RecordDatabaseTest, FailureTextKeepsSqlitesMessageAcrossTheRollback)
{
    int extended = 0;
    // Nothing has failed yet, so there is no kept message and SQLite's generic text for the code
    // is given, with the code itself as the extended one.
    EXPECT_STREQ(db.FailureText(SQLITE_BUSY, &extended), "database is locked");
    EXPECT_EQ(extended, SQLITE_BUSY);

    ASSERT_EQ(db.BeginTransaction(), 0);
    PtrList<RowInfo> rows;
    ASSERT_EQ(db.SelectRows("NO_SUCH_TABLE", &rows, NoCondition, 0, 0, NoCondition, 0, 0), SQLITE_ERROR);
    EXPECT_STREQ(db.FailureText(SQLITE_ERROR, &extended), "no such table: NO_SUCH_TABLE");
    // The rollback is a successful call on the same connection and replaces SQLite's own last
    // message, so the text must have been stored when the select failed.
    EXPECT_EQ(db.Rollback(), 0);
    // Without a transaction Rollback does nothing, so the message stays.
    EXPECT_EQ(db.Rollback(), 0);
    // Another successful statement, which must not wipe the stored text either.
    ASSERT_EQ(db.Execute("select 1"), 0);
    EXPECT_STREQ(db.FailureText(SQLITE_ERROR, &extended), "no such table: NO_SUCH_TABLE");
    EXPECT_EQ(extended, SQLITE_ERROR);
    // The stored message belongs to SQLITE_ERROR; asking for a different code gives that code's
    // generic text.
    EXPECT_STREQ(db.FailureText(SQLITE_FULL, &extended), "database or disk is full");
}

// In SQLite views and indexes share one set of names with tables, so either can stand where a
// table is expected. Triggers do not, which is why A_TRIGGER gives the same empty kind as an
// ordinary table or an unused name.
TEST_F(RecordDatabaseTest, NonTableKindFindsViewsAndIndexesInATablesPlace)
{
    ASSERT_EQ(db.Execute("CREATE VIEW A_VIEW AS SELECT 1"), 0);
    ASSERT_EQ(db.Execute("CREATE INDEX An_Index ON WPOILABEL_V1 (F1)"), 0);
    ASSERT_EQ(db.Execute("CREATE TRIGGER A_TRIGGER AFTER INSERT ON WPOILABEL_V1 BEGIN SELECT 1; END"), 0);
    struct Case {
        const char* name;
        const char* kind;
    };
    const Case cases[] = {
        {"A_VIEW", "view"}, {"a_view", "view"}, {"AN_INDEX", "index"}, {kTable, ""}, {"A_TRIGGER", ""}, {"NONE", ""},
    };
    for (const Case& c : cases) {
        // Starts as "x" so that an empty kind proves the buffer was written even when there is
        // nothing to report.
        char kind[16] = "x";
        EXPECT_EQ(db.NonTableKind(c.name, kind, sizeof kind), 0) << c.name;
        EXPECT_STREQ(kind, c.kind) << c.name;
    }
}

}  // namespace
