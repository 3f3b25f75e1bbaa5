#include "kml/serialize_records.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "db/database_error.h"
#include "process_objects.h"

namespace {

// Every record's blob is far smaller (at most 1,068 bytes for a label).
const int32_t kBlobBufferSize = 4096;
const uint32_t kDeleteFlag = 4;

const char* GroupTable() { return tableNames[PoiGroupTable]; }
const char* LabelTable() { return tableNames[PoiLabelTable]; }

// A missing table is no failure: a new igo.db has none. Every other result
// counts, so that a locked or unreadable database stops the rebuild.
int DropPoiTables()
{
    PtrList<char> tables;
    int code = database.ListTables(&tables);
    if (code != 0)
        return code;
    const char* const poiTables[2] = {GroupTable(), LabelTable()};
    for (const char* table : poiTables) {
        if (tables.FindNoCase(table) == nullptr)
            continue;
        code = database.DropTable(table);
        if (code != 0)
            return code;
    }
    return 0;
}

int RebuildPoiTables()
{
    int code = database.BeginTransaction();
    if (code == 0)
        code = DropPoiTables();
    if (code == 0)
        code = database.CreateTable(GroupTable());
    if (code == 0)
        code = database.CreateTable(LabelTable());
    if (code == 0)
        code = SerializeAllGroups();
    if (code == 0)
        code = SerializeAllPois();
    if (code == 0)
        code = database.Commit();
    return code;
}

}  // namespace

int SerializeGroup(PoiGroup* group)
{
    // The fill bytes after the name are not written by WriteTo.
    uint8_t buffer[kBlobBufferSize];
    std::memset(buffer, 0, sizeof buffer);
    int32_t length = group->WriteTo(buffer, kBlobBufferSize);
    if ((group->flags & kDeleteFlag) != 0)
        return group->rowId != 0 ? database.DeleteRow(GroupTable(), group->rowId) : 0;
    if (group->rowId != 0)
        return database.UpdateRow(GroupTable(), group->rowId, 0, group->f2Value, nullptr, 0, buffer, length);
    return database.InsertRow(GroupTable(), 0, group->f2Value, nullptr, 0, buffer, length, &group->rowId);
}

int SerializePoi(PoiLabel* label)
{
    uint8_t buffer[kBlobBufferSize];
    std::memset(buffer, 0, sizeof buffer);
    int32_t length = label->WriteTo(buffer, kBlobBufferSize);
    if ((label->flags & kDeleteFlag) != 0)
        return label->rowId != 0 ? database.DeleteRow(LabelTable(), label->rowId) : 0;
    if (label->rowId != 0)
        return database.UpdateRow(LabelTable(), label->rowId, label->groupIndex, label->f2Value, nullptr, 0,
                                  buffer, length);
    return database.InsertRow(LabelTable(), label->groupIndex, label->f2Value, nullptr, 0, buffer, length,
                              &label->rowId);
}

int SerializeAllGroups()
{
    for (int32_t i = 0; i < groupList.Count(); ++i) {
        int code = SerializeGroup(groupList.At(i));
        if (code != 0)
            return code;
    }
    return 0;
}

int SerializeAllPois()
{
    int32_t count = labelList.Count();
    for (int32_t i = 0; i < count; ++i) {
        if (i != 0 && i % 1000 == 0)
            std::printf("SerializePoi(%d/%d)\n", i, count);
        int code = SerializePoi(labelList.At(i));
        if (code != 0)
            return code;
    }
    return 0;
}

int WritePoiTables()
{
    int code = RebuildPoiTables();
    if (code == 0)
        return 1;
    // The library may already have rolled back (a full disk does); a rollback
    // without a transaction then fails harmlessly.
    database.Rollback();
    // After an I/O error in the middle of writing (the file could not grow),
    // the library leaves pages of the new content in igo.db and restores the
    // old ones from the journal only when the file is next read. Read it now,
    // so that igo.db is whole again before we exit: a user may well copy it
    // to the device without its journal.
    PtrList<char> tables;
    database.ListTables(&tables);
    ReportDatabaseError(code, "; igo.db was not changed");
    return 0;
}
