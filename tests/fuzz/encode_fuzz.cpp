// The whole encode on any igo.kml text, into a database in memory that holds
// earlier content. A success must leave exactly the records built in the POI
// tables, rows in list order; a failure must leave the tables as they were.
// The same text read in small blocks must end the same way, with the same
// rows.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "kml/encode_from_kml.h"
#include "process_objects.h"
#include "random_generator.h"
#include "records/poi_group.h"
#include "records/new_label_list.h"
#include "records/poi_label.h"

namespace {

// Two groups, the first with two placemarks and the second with one, mixing negative coordinates,
// a missing third number and a description that only b has. The text itself has to encode, because
// the target aborts when it does not.
const char earlierContent[] =
    "<kml><Folder><name>iGO POI</name>"
    "<Folder><name>Old</name>"
    "<Placemark><name>a</name><Point><coordinates>1,2,0</coordinates></Point></Placemark>"
    "<Placemark><name>b</name><description>x</description><Point><coordinates>-3,4</coordinates></Point></Placemark>"
    "</Folder><Folder><name>Other</name>"
    "<Placemark><name>c</name><Point><coordinates>5,-6</coordinates></Point></Placemark>"
    "</Folder></Folder></kml>";

// One table row with its own copy of the DATA bytes, so a snapshot stays valid while a later
// encode changes the tables.
struct Row {
    int64_t rowId;
    int32_t f1;
    int32_t f2;
    std::vector<uint8_t> data;
};

// Lists the rows first, then fetches each blob by its rowId. The result keeps the order SelectRows
// gives, and both the snapshot comparison and the comparison with the lists go by position.
std::vector<Row> ReadTable(const char* table)
{
    std::vector<Row> result;
    PtrList<RowInfo> rows;
    FUZZ_CHECK(database.SelectRows(table, &rows, 0, 0, 0, 0, 0, 0) == 0);
    for (int32_t i = 0; i < rows.Count(); ++i) {
        const RowInfo* row = rows.At(i);
        // Null and 0 form an empty range, so a call that leaves them untouched yields a row with
        // empty data.
        uint8_t* data = nullptr;
        int32_t length = 0;
        FUZZ_CHECK(database.ReadData(table, row->rowId, &data, &length) == 0);
        // The bytes are copied into the vector before the block from ReadData, which this function
        // owns, is released.
        result.push_back({row->rowId, row->f1, row->f2, std::vector<uint8_t>(data, data + length)});
        delete[] data;
    }
    return result;
}

// Compares position by position, so the same rows in another order count as different. Because
// rowId takes part, rows that were deleted and inserted again under new ids are noticed even when
// their content is equal.
bool SameRows(const std::vector<Row>& a, const std::vector<Row>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].rowId != b[i].rowId || a[i].f1 != b[i].f1 || a[i].f2 != b[i].f2 || a[i].data != b[i].data)
            return false;
    }
    return true;
}

bool SameText(const char16_t* a, const char16_t* b)
{
    // Null matches only null: a missing text and an empty one are different results. The check
    // also keeps null out of the string constructor.
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::u16string(a) == std::u16string(b);
}

bool Encode(const char* bytes, size_t size, size_t blockSize = 0)
{
    std::vector<char> text(bytes, bytes + size);
    text.push_back('\0');
    return blockSize == 0 ? EncodeKmlText(text.data(), size) : EncodeKmlText(text.data(), size, blockSize);
}

void CheckTablesHoldTheLists()
{
    std::vector<Row> groups = ReadTable(kTableNames[PoiGroupTable]);
    std::vector<Row> labels = ReadTable(kTableNames[PoiLabelTable]);
    FUZZ_CHECK(groups.size() == static_cast<size_t>(groupList.Count()));
    FUZZ_CHECK(labels.size() == static_cast<size_t>(newLabelList.Count()));
    for (size_t i = 0; i < groups.size(); ++i) {
        const PoiGroup* built = groupList.At(static_cast<int32_t>(i));
        FUZZ_CHECK(groups[i].rowId == built->rowId && groups[i].f1 == 0 && groups[i].f2 == built->f2Value);
        PoiGroup stored;
        stored.ReadFrom(groups[i].data.data(), static_cast<int32_t>(groups[i].data.size()));
        FUZZ_CHECK(stored.identifier == built->identifier && stored.flags == built->flags);
        FUZZ_CHECK(SameText(stored.name, built->name));
    }
    // The labels are kept as UTF-8 until they are written: each row holds the
    // label that LendTo makes of its kept form, and the rows follow the list.
    NewLabelList::Reader reader(newLabelList);
    for (size_t i = 0; i < labels.size(); ++i) {
        NewLabelList::Label kept;
        FUZZ_CHECK(reader.Next(&kept));
        FUZZ_CHECK(kept.groupIndex >= 0 && kept.groupIndex < groupList.Count());
        FUZZ_CHECK(kept.description != nullptr);
        FUZZ_CHECK(labels[i].f1 == kept.groupIndex && labels[i].f2 == 0);
        FUZZ_CHECK(i == 0 || labels[i].rowId > labels[i - 1].rowId);
        PoiLabel stored;
        stored.ReadFrom(labels[i].data.data(), static_cast<int32_t>(labels[i].data.size()));
        FUZZ_CHECK(stored.groupIndex == kept.groupIndex && stored.identifier == kept.identifier);
        FUZZ_CHECK(stored.longitude == kept.longitude && stored.latitude == kept.latitude);
        std::u16string name(NewLabelList::kMaxStoredUtf8Bytes + 1, u'\0');
        std::u16string description(NewLabelList::kMaxStoredUtf8Bytes + 1, u'\0');
        PoiLabel built;
        NewLabelList::LendTo(kept, &built, &name[0], &description[0]);
        FUZZ_CHECK(SameText(stored.name, built.name) && SameText(stored.description, built.description));
        FUZZ_CHECK(stored.flags == built.flags && stored.attrA == built.attrA && stored.attrC == built.attrC);
        built.name = nullptr;
        built.description = nullptr;
    }
    NewLabelList::Label extra;
    FUZZ_CHECK(!reader.Next(&extra));
}

void SetUp()
{
    // The encoder reports on standard output; the fuzzer's own output is on
    // standard error.
#ifdef _WIN32
    FUZZ_CHECK(std::freopen("NUL", "w", stdout) != nullptr);
#else
    FUZZ_CHECK(std::freopen("/dev/null", "w", stdout) != nullptr);
#endif
    // The database stays open for the life of the process, so successive inputs work on the same
    // tables.
    FUZZ_CHECK(database.Open(u":memory:") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        SetUp();
        ready = true;
    }
    // Earlier content, so that a failure has something to keep.
    FUZZ_CHECK(Encode(earlierContent, sizeof earlierContent - 1));
    std::vector<Row> groupsBefore = ReadTable(kTableNames[PoiGroupTable]);
    std::vector<Row> labelsBefore = ReadTable(kTableNames[PoiLabelTable]);

    SeedRandom(static_cast<uint32_t>(size));
    bool encoded = Encode(reinterpret_cast<const char*>(data), size);
    if (encoded) {
        CheckTablesHoldTheLists();
    } else {
        FUZZ_CHECK(SameRows(groupsBefore, ReadTable(kTableNames[PoiGroupTable])));
        FUZZ_CHECK(SameRows(labelsBefore, ReadTable(kTableNames[PoiLabelTable])));
    }
    std::vector<Row> groupsAfter = ReadTable(kTableNames[PoiGroupTable]);
    std::vector<Row> labelsAfter = ReadTable(kTableNames[PoiLabelTable]);

    // Blocks of 1 to 8 bytes end inside every kind of markup somewhere.
    SeedRandom(static_cast<uint32_t>(size));
    FUZZ_CHECK(Encode(reinterpret_cast<const char*>(data), size, 1 + size % 8) == encoded);
    FUZZ_CHECK(SameRows(groupsAfter, ReadTable(kTableNames[PoiGroupTable])));
    FUZZ_CHECK(SameRows(labelsAfter, ReadTable(kTableNames[PoiLabelTable])));
    newLabelList.Clear();
    groupList.Clear();
    return 0;
}
