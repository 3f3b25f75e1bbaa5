#include "poi_tables/serialize_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "process_objects.h"
#include "records/poi_group.h"
#include "records/poi_label.h"
#include "records/record_flags.h"

namespace {

class SerializeRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(database.Open(u":memory:"), 0);
        ASSERT_EQ(database.CreateTable("WPOIGLOUP_V1"), 0);
        ASSERT_EQ(database.CreateTable("WPOILABEL_V1"), 0);
    }
    void TearDown() override { database.Close(); }
};

int32_t RowCount(const char* table)
{
    PtrList<RowInfo> rows;
    EXPECT_EQ(database.SelectRows(table, &rows, NoCondition, 0, 0, NoCondition, 0, 0), 0);
    return rows.Count();
}

template <typename Record>
std::vector<uint8_t> Blob(const Record& record)
{
    std::vector<uint8_t> blob(4096, 0);
    blob.resize(static_cast<size_t>(record.WriteTo(blob.data(), static_cast<int32_t>(blob.size()))));
    return blob;
}

// The record's row holds F1, its F2 value and blob.
template <typename Record>
void ExpectRow(const char* table, const Record& record, int32_t f1, const std::vector<uint8_t>& blob)
{
    RowInfo* row = nullptr;
    ASSERT_EQ(database.SelectRow(table, &row, record.rowId), 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->f1, f1);
    EXPECT_EQ(row->f2, record.f2Value);
    delete row;
    uint8_t* data = nullptr;
    int32_t length = 0;
    ASSERT_EQ(database.ReadData(table, record.rowId, &data, &length), 0);
    EXPECT_EQ(std::vector<uint8_t>(data, data + length), blob);
    delete[] data;
}

// A record without a row is inserted and keeps its new ROWID, one with a row
// updates it, and a delete flag removes the row (or writes nothing at all for a
// record that has none): for both kinds alike. The blob is the record as it
// was handed over, so an inserted one holds the ROWID field 0.
template <typename Record>
void ExpectWrittenAsFlagsAndRowAsk(const char* table, Record& record, DbResult (*serialize)(Record*), int32_t f1)
{
    std::vector<uint8_t> inserted = Blob(record);
    ASSERT_TRUE(serialize(&record).Ok());
    ASSERT_NE(record.rowId, 0);
    ExpectRow(table, record, f1, inserted);

    int64_t rowId = record.rowId;
    record.f2Value = 77;
    std::vector<uint8_t> updated = Blob(record);
    ASSERT_TRUE(serialize(&record).Ok());
    EXPECT_EQ(record.rowId, rowId);
    EXPECT_EQ(RowCount(table), 1);
    ExpectRow(table, record, f1, updated);

    record.flags |= kDeleteFlag;
    ASSERT_TRUE(serialize(&record).Ok());
    EXPECT_EQ(RowCount(table), 0);

    record.rowId = 0;
    ASSERT_TRUE(serialize(&record).Ok());
    EXPECT_EQ(record.rowId, 0);
    EXPECT_EQ(RowCount(table), 0);
}

TEST_F(SerializeRecord, GroupIsWrittenAsItsFlagsAndRowAsk)
{
    PoiGroup group;
    group.InitNew(new char16_t[2]{u'G', 0});
    ExpectWrittenAsFlagsAndRowAsk("WPOIGLOUP_V1", group, SerializeGroup, 0);
}

TEST_F(SerializeRecord, LabelIsWrittenAsItsFlagsAndRowAskWithItsGroupInF1)
{
    PoiLabel label;
    label.InitNew(3, new char16_t[2]{u'L', 0}, nullptr, 100, 200);
    ExpectWrittenAsFlagsAndRowAsk("WPOILABEL_V1", label, SerializePoi, 3);
}

}  // namespace
