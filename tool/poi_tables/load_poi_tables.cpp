#include "poi_tables/load_poi_tables.h"

#include <cstdint>
#include <new>

#include "db/table_rows.h"
#include "db/transaction.h"
#include "poi_tables/labels_by_group.h"
#include "process_objects.h"
#include "records/record_flags.h"

namespace {

// What a pass of ReadAllRowData that adds records found; its callbacks stop
// the pass only when memory for a record cannot be had.
struct Loading {
    bool outOfMemory = false;
};

bool OutOfMemory(void* user)
{
    static_cast<Loading*>(user)->outOfMemory = true;
    return false;
}

bool AddGroup(void* user, int64_t rowId, const uint8_t* data, int32_t length)
{
    // A row without DATA still takes its place in the list, which is the
    // index that labels refer to; it reads as a group of zeros.
    PoiGroup* group = new (std::nothrow) PoiGroup;
    if (group == nullptr)
        return OutOfMemory(user);
    group->ReadFrom(data, length);
    group->rowId = rowId;
    if (groupList.Add(group) < 0) {
        delete group;
        return OutOfMemory(user);
    }
    return true;
}

bool AddLabel(void* user, int64_t rowId, const uint8_t* data, int32_t length)
{
    // No DATA, no point: nothing could place it.
    if (length <= 0)
        return true;
    PoiLabel* label = new (std::nothrow) PoiLabel;
    if (label == nullptr)
        return OutOfMemory(user);
    label->ReadFrom(data, length);
    label->rowId = rowId;
    // Labels of groups that were not loaded are left out, and so are
    // labels with flag bit 2 or 4 (deleted). A negative group index passes,
    // but no group folder will ever take it.
    if (label->groupIndex >= groupList.Count() || (label->flags & kHiddenLabelFlags) != 0) {
        delete label;
        return true;
    }
    if (labelList.Add(label) < 0) {
        delete label;
        return OutOfMemory(user);
    }
    return true;
}

// Each row's DATA comes in the same pass as the row itself: a lookup per row
// would prepare a statement per row, most of a large decode's time.
DbResult LoadTable(const char* table, DataCallback add)
{
    Loading loading;
    DbResult result = ReadAllRowData(database, table, add, &loading);
    return loading.outOfMemory ? DbResult(StopReason::OutOfMemory) : result;
}

}  // namespace

DbResult LoadGroups()
{
    return LoadTable(kTableNames[PoiGroupTable], AddGroup);
}

DbResult LoadLabels()
{
    return LoadTable(kTableNames[PoiLabelTable], AddLabel);
}

DbResult LoadPoiTables(LabelsByGroup* byGroup)
{
    Transaction transaction(database);
    DbResult result = transaction.Begin();
    if (result.Ok())
        result = LoadGroups();
    if (result.Ok())
        result = LoadLabels();
    if (!result.Ok())
        return result;
    result = transaction.Commit();
    if (result.Ok() && !byGroup->Build())
        result = StopReason::OutOfMemory;
    return result;
}
