#include "db/transaction.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/record_database.h"
#include "temp_dir.h"

namespace {

const char* const kTable = "WPOILABEL_V1";

int32_t RowCount(RecordDatabase& db)
{
    PtrList<RowInfo> rows;
    EXPECT_EQ(db.SelectRows(kTable, &rows, NoCondition, 0, 0, NoCondition, 0, 0), 0);
    return rows.Count();
}

// A row inserted inside the guard's transaction is kept only when the
// transaction was committed: leaving the scope early rolls it back, and a
// rollback asked for before the end is not repeated at the end (which would
// undo what came after it).
TEST(Transaction, KeepsTheWorkOnlyWhenCommitted)
{
    enum class End { Commit, LeaveScope, RollbackThenInsertOutside };
    const struct {
        End end;
        int32_t rows;
    } cases[] = {
        {End::Commit, 2},
        {End::LeaveScope, 1},
        {End::RollbackThenInsertOutside, 2},
    };
    for (const auto& c : cases) {
        TempDir dir;
        RecordDatabase db;
        ASSERT_EQ(db.Open(u"igo.db"), 0);
        ASSERT_EQ(db.CreateTable(kTable), 0);
        ASSERT_EQ(db.InsertRow(kTable, 1, 0, nullptr, 0, nullptr, 0, nullptr), 0);
        {
            Transaction transaction(db);
            ASSERT_EQ(transaction.Begin(), 0);
            ASSERT_EQ(db.InsertRow(kTable, 2, 0, nullptr, 0, nullptr, 0, nullptr), 0);
            if (c.end == End::Commit) {
                ASSERT_EQ(transaction.Commit(), 0);
            }
            if (c.end == End::RollbackThenInsertOutside) {
                transaction.Rollback();
                // Outside any transaction now: committed at once.
                ASSERT_EQ(db.InsertRow(kTable, 3, 0, nullptr, 0, nullptr, 0, nullptr), 0);
            }
        }
        EXPECT_EQ(RowCount(db), c.rows) << static_cast<int>(c.end);
    }
}

// The report of a failure inside the transaction comes after the guard's
// rollback, and still names the failure's cause.
TEST(Transaction, RollbackKeepsTheFailuresText)
{
    TempDir dir;
    RecordDatabase db;
    ASSERT_EQ(db.Open(u"igo.db"), 0);
    int code = 0;
    {
        Transaction transaction(db);
        ASSERT_EQ(transaction.Begin(), 0);
        ASSERT_EQ(db.CreateTable(kTable), 0);
        code = db.InsertRow("NO_SUCH_TABLE", 0, 0, nullptr, 0, nullptr, 0, nullptr);
    }
    ASSERT_EQ(code, SQLITE_ERROR);
    PtrList<char> tables;
    ASSERT_EQ(db.ListTables(&tables), 0);
    EXPECT_EQ(tables.Count(), 0);
    int extended = 0;
    EXPECT_STREQ(db.FailureText(code, &extended), "no such table: NO_SUCH_TABLE");
}

}  // namespace
