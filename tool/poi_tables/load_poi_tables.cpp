#include "poi_tables/load_poi_tables.h"

#include <cstdint>
#include <new>

#include "db/table_rows.h"
#include "db/transaction.h"
#include "poi_tables/labels_by_group.h"
#include "process_objects.h"

namespace {

// SQLITE_NOMEM, kept out of the header like the rest of the library.
const int kOutOfMemory = 7;

int AddGroup(void*, int64_t rowId, const uint8_t* data, int32_t length)
{
    // A row without DATA still takes its place in the list, which is the
    // index that labels refer to; it reads as a group of zeros.
    PoiGroup* group = new (std::nothrow) PoiGroup;
    if (group == nullptr)
        return kOutOfMemory;
    group->ReadFrom(data, length);
    group->rowId = rowId;
    if (groupList.Add(group) < 0) {
        delete group;
        return kOutOfMemory;
    }
    return 0;
}

int AddLabel(void*, int64_t rowId, const uint8_t* data, int32_t length)
{
    // No DATA, no point: nothing could place it.
    if (length <= 0)
        return 0;
    PoiLabel* label = new (std::nothrow) PoiLabel;
    if (label == nullptr)
        return kOutOfMemory;
    label->ReadFrom(data, length);
    label->rowId = rowId;
    // Labels of groups that were not loaded are left out, and so are
    // labels with flag bit 2 or 4 (deleted). A negative group index passes,
    // but no group folder will ever take it.
    if (label->groupIndex >= groupList.Count() || (label->flags & 6) != 0) {
        delete label;
        return 0;
    }
    if (labelList.Add(label) < 0) {
        delete label;
        return kOutOfMemory;
    }
    return 0;
}

}  // namespace

// Each row's DATA comes in the same pass as the row itself: a lookup per row
// would prepare a statement per row, most of a large decode's time.
int LoadGroups()
{
    return ReadAllRowData(tableNames[PoiGroupTable], AddGroup, nullptr);
}

int LoadLabels()
{
    return ReadAllRowData(tableNames[PoiLabelTable], AddLabel, nullptr);
}

int LoadPoiTables(LabelsByGroup* byGroup)
{
    Transaction transaction(database);
    int code = transaction.Begin();
    if (code != 0)
        return code;
    code = LoadGroups();
    if (code == 0)
        code = LoadLabels();
    if (code != 0)
        return code;
    code = transaction.Commit();
    if (code == 0 && !byGroup->Build())
        code = kOutOfMemory;
    return code;
}
