/*
 * Holds the bulk calls of RecordDatabase to the results of its one-row calls: ReadAllData against
 * ReadData, and InsertRows against InsertRow. The fixture opens a database with two empty tables
 * of the same layout. Collect and StopAtSecond take rows from the read and Supply feeds rows to
 * the insert, each reaching its state through the void pointer given with the callback. Dump turns
 * a table into text, so that two tables can be compared or the rows left after a failure counted.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "db/record_database.h"
#include "temp_dir.h"

namespace {

const char* const kTable = "WPOILABEL_V1";
const char* const kOtherTable = "WPOIGLOUP_V1";

struct Seen {
    int64_t rowId;
    bool null;
    std::vector<uint8_t> data;
};

bool Collect(void* user, int64_t rowId, const uint8_t* data, int32_t length)
{
    auto* seen = static_cast<std::vector<Seen>*>(user);
    // The bytes are copied because the tests look at them only after ReadAllData has returned. A
    // null data gives the range null to null + 0, hence an empty vector whatever length says.
    seen->push_back({rowId, data == nullptr, std::vector<uint8_t>(data, data + (data != nullptr ? length : 0))});
    return true;
}

// Collects before it tests the size, so the row that ends the read is itself kept: at size 1 it
// goes on, at size 2 it returns false. The vector must start empty for this to work.
bool StopAtSecond(void* user, int64_t rowId, const uint8_t* data, int32_t length)
{
    Collect(user, rowId, data, length);
    return static_cast<std::vector<Seen>*>(user)->size() != 2;
}

// rowIds must be as long as rows before InsertRows runs and must not be resized during it, because
// Supply hands out the addresses of its elements.
struct Source {
    std::vector<NewRow> rows;
    std::vector<int64_t> rowIds;
    // No index equals -1, so by default Supply refuses no row.
    int32_t failAt = -1;
};

bool Supply(void* user, int32_t index, NewRow* row)
{
    Source* source = static_cast<Source*>(user);
    if (index == source->failAt)
        return false;
    *row = source->rows[static_cast<size_t>(index)];
    // Must follow the copy above, which overwrites the whole NewRow, newRowId included.
    row->newRowId = &source->rowIds[static_cast<size_t>(index)];
    return true;
}

// Every column of every row, with its storage class, as one text per row.
std::vector<std::string> Dump(RecordDatabase& db, const char* table)
{
    // quote writes NULL for a null and X'' for an empty blob, so the two stay apart in the text.
    std::string sql = std::string("select ROWID, F1, typeof(F1), F2, typeof(F2), quote(HDR), quote(DATA) from ") + table;
    char** result = nullptr;
    int rows = 0, columns = 0;
    sqlite3_get_table(db.Connection(), sql.c_str(), &result, &rows, &columns, nullptr);
    std::vector<std::string> lines;
    // sqlite3_get_table puts the column names in the first cells, so the values of row r start at
    // r * columns, with r counted from 1.
    for (int r = 1; r <= rows; ++r) {
        std::string line;
        for (int c = 0; c < columns; ++c)
            line += std::string(result[r * columns + c] != nullptr ? result[r * columns + c] : "NULL") + "|";
        lines.push_back(line);
    }
    sqlite3_free_table(result);
    return lines;
}

class BulkRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(db.Open(u"igo.db"), 0);
        ASSERT_EQ(db.CreateTable(kTable), 0);
        ASSERT_EQ(db.CreateTable(kOtherTable), 0);
    }

    // Members are destroyed in reverse order, so db goes before the directory that holds its file.
    TempDir dir;
    RecordDatabase db;
    const uint8_t bytes[5] = {9, 8, 7, 6, 5};
};

}  // namespace

// One pass must give each row exactly what ReadData gives for it: NULL and
// empty DATA both as length 0, in ROWID order.
TEST_F(BulkRowsTest, ReadAllDataGivesEachRowWhatReadDataGives)
{
    ASSERT_EQ(db.InsertRow(kTable, 1, 0, nullptr, 0, bytes, 5, nullptr), 0);
    ASSERT_EQ(db.InsertRow(kTable, 2, 0, nullptr, 0, nullptr, 0, nullptr), 0);
    ASSERT_EQ(db.InsertRow(kTable, 3, 0, bytes, 2, bytes, 0, nullptr), 0);
    ASSERT_EQ(db.InsertRow(kTable, 4, 0, nullptr, 0, bytes + 1, 3, nullptr), 0);
    // Leaves a gap, so the ROWIDs expected below are 1, 3, 4 and not a running count.
    ASSERT_EQ(db.DeleteRow(kTable, 2), 0);

    std::vector<Seen> seen;
    ASSERT_EQ(db.ReadAllData(kTable, Collect, &seen), 0);
    ASSERT_EQ(seen.size(), 3u);
    const int32_t expectedIds[] = {1, 3, 4};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].rowId, expectedIds[i]);
        uint8_t* data = nullptr;
        int32_t length = -1;
        ASSERT_EQ(db.ReadData(kTable, seen[i].rowId, &data, &length), 0);
        EXPECT_EQ(seen[i].data, std::vector<uint8_t>(data, data + length)) << "row " << seen[i].rowId;
        // The array belongs to the caller, even when its length is 0.
        delete[] data;
    }
}

TEST_F(BulkRowsTest, ReadAllDataStopsWhereTheCallbackSaysAndReportsMissingTables)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(db.InsertRow(kTable, i, 0, nullptr, 0, bytes, 5, nullptr), 0);
    std::vector<Seen> seen;
    // The row on which the callback returned false has already been delivered, so 2 of the 4 rows
    // are seen.
    EXPECT_EQ(db.ReadAllData(kTable, StopAtSecond, &seen), SQLITE_ABORT);
    EXPECT_EQ(seen.size(), 2u);
    seen.clear();
    EXPECT_EQ(db.ReadAllData("TRACKS_V1", Collect, &seen), SQLITE_ERROR);
    EXPECT_TRUE(seen.empty());
    // Nothing stays open after either.
    EXPECT_EQ(db.Close(), 0);
}

// The same rows through InsertRow one by one and through one InsertRows call
// give the same table: values, storage classes, NULL against empty blobs
// and the ROWIDs handed back.
TEST_F(BulkRowsTest, InsertRowsStoresWhatInsertRowStores)
{
    Source source;
    // Between them the three rows give both HDR and DATA a null pointer, an empty blob and real
    // bytes, and the second row takes both ends of the int32_t range.
    source.rows = {
        {3, -7, nullptr, 0, bytes, 5, nullptr},
        {INT32_MIN, INT32_MAX, bytes, 0, nullptr, 0, nullptr},
        {0, 0, bytes, 3, bytes, 0, nullptr},
    };
    source.rowIds.assign(source.rows.size(), 0);
    std::vector<int64_t> singleIds;
    for (const NewRow& row : source.rows) {
        int64_t rowId = 0;
        ASSERT_EQ(db.InsertRow(kOtherTable, row.f1, row.f2, row.hdr, row.hdrLength, row.data, row.dataLength,
                               &rowId),
                  0);
        singleIds.push_back(rowId);
    }
    ASSERT_EQ(db.InsertRows(kTable, static_cast<int32_t>(source.rows.size()), Supply, &source), 0);
    // Both tables started empty, so their ROWIDs must run alike.
    EXPECT_EQ(source.rowIds, singleIds);
    EXPECT_EQ(Dump(db, kTable), Dump(db, kOtherTable));
    EXPECT_EQ(db.Close(), 0);
}

TEST_F(BulkRowsTest, InsertRowsStopsAtTheFirstFailure)
{
    Source source;
    source.rows.assign(5, NewRow{1, 2, nullptr, 0, bytes, 5, nullptr});
    source.rowIds.assign(5, 0);
    source.failAt = 2;
    EXPECT_EQ(db.InsertRows(kTable, 5, Supply, &source), SQLITE_ABORT);
    // Indexes 0 and 1 were stored before index 2 was refused, and they stay in the table.
    EXPECT_EQ(Dump(db, kTable).size(), 2u);

    // A failing step returns its code, as InsertRow's does.
    ASSERT_EQ(db.Execute("CREATE TRIGGER refuse BEFORE INSERT ON WPOILABEL_V1 WHEN NEW.F1 = 9 "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    source.failAt = -1;
    source.rows[1].f1 = 9;
    // The refused single insert sets the code that the bulk call must return.
    int single = db.InsertRow(kTable, 9, 0, nullptr, 0, bytes, 5, nullptr);
    EXPECT_NE(single, 0);
    EXPECT_EQ(db.InsertRows(kTable, 5, Supply, &source), single);
    // The 2 rows from before plus index 0 of this call; the refused single insert and index 1
    // added nothing.
    EXPECT_EQ(Dump(db, kTable).size(), 3u);
    EXPECT_EQ(db.InsertRows("TRACKS_V1", 5, Supply, &source), SQLITE_ERROR);
    EXPECT_EQ(db.Close(), 0);
}
