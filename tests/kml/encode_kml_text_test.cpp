#include "kml/encode_from_kml.h"

#include <gtest/gtest.h>

#include <string>

#include "process_objects.h"

namespace {

int32_t RowCount(const char* table)
{
    PtrList<RowInfo> rows;
    EXPECT_EQ(database.SelectRows(table, &rows, NoCondition, 0, 0, NoCondition, 0, 0), 0);
    return rows.Count();
}

bool Encode(std::string kml)
{
    return EncodeKmlText(kml.data(), kml.size());
}

// The whole command runs on a text in memory and an open database, as a fuzz
// target drives it, any number of times in one process.
TEST(EncodeKmlText, RunsAgainAndAgainOnAnInMemoryDatabase)
{
    ASSERT_EQ(database.Open(u":memory:"), 0);
    const std::string point = "<Placemark><name>p</name><Point><coordinates>1,2</coordinates></Point></Placemark>";

    ASSERT_TRUE(Encode("<kml><Folder><Folder><name>A</name>" + point + point + "</Folder><Folder><name>B</name>" +
                       point + "</Folder></Folder></kml>"));
    EXPECT_EQ(groupList.Count(), 2);
    EXPECT_EQ(RowCount("WPOIGLOUP_V1"), 2);
    EXPECT_EQ(RowCount("WPOILABEL_V1"), 3);

    // The lists start empty again, so the indexes start at 0.
    ASSERT_TRUE(Encode("<kml><Folder><Folder><name>C</name>" + point + "</Folder></Folder></kml>"));
    ASSERT_EQ(groupList.Count(), 1);
    ASSERT_EQ(newLabelList.Count(), 1);
    NewLabelList::Reader labels(newLabelList);
    NewLabelList::Label label;
    ASSERT_TRUE(labels.Next(&label));
    EXPECT_EQ(label.groupIndex, 0);
    EXPECT_EQ(groupList.At(0)->rowId, 1);
    EXPECT_EQ(RowCount("WPOIGLOUP_V1"), 1);
    EXPECT_EQ(RowCount("WPOILABEL_V1"), 1);

    // A refused text leaves the tables of the last good one.
    EXPECT_FALSE(Encode("<kml><Folder><Folder><name>D</name><Placemark><Point><coordinates>x</coordinates></Point>"
                        "</Placemark></Folder></Folder></kml>"));
    EXPECT_FALSE(Encode(std::string("<kml>\0</kml>", 12)));
    EXPECT_EQ(RowCount("WPOIGLOUP_V1"), 1);
    EXPECT_EQ(RowCount("WPOILABEL_V1"), 1);
}

}  // namespace
