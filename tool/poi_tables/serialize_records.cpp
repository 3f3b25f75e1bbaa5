#include "poi_tables/serialize_records.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "db/table_rows.h"
#include "db/transaction.h"
#include "messages.h"
#include "platform/interruption.h"
#include "process_objects.h"
#include "records/new_label_list.h"
#include "records/poi_group.h"
#include "records/poi_label.h"
#include "records/record_flags.h"

namespace {

// Every record's blob is far smaller (at most 1,068 bytes for a label).
const int32_t kBlobBufferSize = 4096;

const char* GroupTable() { return kTableNames[PoiGroupTable]; }
const char* LabelTable() { return kTableNames[PoiLabelTable]; }

// The two POI tables, for the rebuild's steps that treat both alike.
const TableIndex kPoiTables[2] = {PoiGroupTable, PoiLabelTable};

// A missing table is no failure: a new igo.db has none. Every other result
// counts, so that a locked or unreadable database, or a view in a table's
// place, stops the rebuild.
DbResult DropPoiTables()
{
    for (TableIndex index : kPoiTables) {
        const char* table = kTableNames[index];
        bool present = false;
        DbResult result = FindTable(database, table, &present);
        if (result.Ok() && present)
            result = database.DropTable(table);
        if (!result.Ok())
            return result;
    }
    return DbResult();
}

// A damaged schema entry can hide a table from the drop: SQLite removes the
// entries whose tbl_name is the table's name, compared exactly, so an entry
// whose tbl_name differs in case stays beside the new one, and the next open
// of igo.db fails on the table named twice. Such a database is refused
// before the commit, so that the encode does not report success over a file
// that no longer opens.
DbResult CheckPoiTablesNamedOnce()
{
    for (TableIndex index : kPoiTables) {
        int32_t count = 0;
        int code = database.SchemaEntryCount(kTableNames[index], &count);
        if (code != 0)
            return code;
        if (count != 1)
            return StopReason::DamagedSchema;
    }
    return DbResult();
}

// The F1 column of a record's row: a label's group index, 0 for a group.
int32_t RowF1(const PoiGroup*) { return 0; }
int32_t RowF1(const PoiLabel* label) { return label->groupIndex; }

// A blob buffer and how much of it the last record wrote: all zeros past
// that, as a cleared one would be, since WriteTo leaves the fill bytes after
// the texts as it finds them.
struct BlobBuffer {
    int32_t written = kBlobBufferSize;
    uint8_t bytes[kBlobBufferSize];
};

// The one writer of a record as its row: its blob in buffer and the row's
// columns of it, for an insert, an update or a row of a bulk insert alike.
template <typename Record>
NewRow RowOf(Record* record, BlobBuffer* buffer, int64_t* newRowId)
{
    std::memset(buffer->bytes, 0, static_cast<size_t>(buffer->written));
    int32_t length = record->WriteTo(buffer->bytes, kBlobBufferSize);
    buffer->written = length > 0 && length <= kBlobBufferSize ? length : kBlobBufferSize;
    NewRow row;
    row.f1 = RowF1(record);
    row.f2 = record->f2Value;
    row.data = buffer->bytes;
    row.dataLength = length;
    row.newRowId = newRowId;
    return row;
}

// A record as its row, as SerializeGroup and SerializePoi say.
template <typename Record>
DbResult SerializeRecord(Record* record, const char* table)
{
    if ((record->flags & kDeleteFlag) != 0)
        return record->rowId != 0 ? database.DeleteRow(table, record->rowId) : 0;
    BlobBuffer buffer;
    NewRow row = RowOf(record, &buffer, &record->rowId);
    if (record->rowId != 0)
        return database.UpdateRow(table, record->rowId, row.f1, row.f2, nullptr, 0, row.data, row.dataLength);
    return database.InsertRow(table, row.f1, row.f2, nullptr, 0, row.data, row.dataLength, row.newRowId);
}

// On a failure the transaction is rolled back before this returns.
DbResult RebuildPoiTables()
{
    Transaction transaction(database);
    DbResult result = transaction.Begin();
    if (result.Ok())
        result = DropPoiTables();
    if (result.Ok())
        result = database.CreateTable(GroupTable());
    if (result.Ok())
        result = database.CreateTable(LabelTable());
    if (result.Ok())
        result = CheckPoiTablesNamedOnce();
    if (result.Ok())
        result = SerializeAllGroups();
    if (result.Ok())
        result = SerializeAllPois();
    // An interruption that came between two statements stopped none of them.
    if (result.Ok() && Interrupted())
        result = StopReason::Interrupted;
    if (result.Ok())
        result = transaction.Commit();
    return result;
}

}  // namespace

DbResult SerializeGroup(PoiGroup* group)
{
    return SerializeRecord(group, GroupTable());
}

DbResult SerializePoi(PoiLabel* label)
{
    return SerializeRecord(label, LabelTable());
}

namespace {

// The records of one list, inserted through one statement: a statement
// prepared per row would be most of a large encode's time.
template <typename Record>
struct InsertRun {
    const PtrList<Record>* list;
    bool interrupted;
    BlobBuffer buffer;
};

template <typename Record>
bool SupplyRecord(void* user, int32_t i, NewRow* row)
{
    InsertRun<Record>* run = static_cast<InsertRun<Record>*>(user);
    // Between two rows no statement runs for the library to stop.
    if (Interrupted()) {
        run->interrupted = true;
        return false;
    }
    Record* record = run->list->At(i);
    *row = RowOf(record, &run->buffer, &record->rowId);
    return true;
}

// Every record in list order, each as a new row. The lists that are written
// are the encode's, whose records have no row yet and no delete flag; a
// record that has a row would be inserted once more (SerializeGroup and
// SerializePoi write such a record as its flags and row ask).
template <typename Record>
DbResult SerializeList(const PtrList<Record>& list, const char* table)
{
    int32_t count = list.Count();
    if (count == 0)
        return DbResult();
    InsertRun<Record> run;
    run.list = &list;
    run.interrupted = false;
    int code = database.InsertRows(table, count, SupplyRecord<Record>, &run);
    if (run.interrupted)
        return StopReason::Interrupted;
    return code;
}

// The encode's labels, read in order and each written as the PoiLabel that
// InitNew would have made, its texts converted into the run's arrays.
struct NewLabelRun {
    explicit NewLabelRun(const NewLabelList& list) : reader(list) {}
    ~NewLabelRun()
    {
        // The texts are the run's arrays, not the label's own.
        label.name = nullptr;
        label.description = nullptr;
    }
    NewLabelRun(const NewLabelRun&) = delete;
    NewLabelRun& operator=(const NewLabelRun&) = delete;

    NewLabelList::Reader reader;
    int32_t count = 0;
    bool interrupted = false;
    int64_t rowId = 0;  // the new row's, which nothing reads again
    PoiLabel label;
    char16_t name[NewLabelList::kMaxStoredUtf8Bytes + 1];
    char16_t description[NewLabelList::kMaxStoredUtf8Bytes + 1];
    BlobBuffer buffer;
};

bool SupplyNewLabel(void* user, int32_t i, NewRow* row)
{
    NewLabelRun* run = static_cast<NewLabelRun*>(user);
    if (Interrupted()) {
        run->interrupted = true;
        return false;
    }
    if (i != 0 && i % 1000 == 0)
        std::printf(SerializePoiLine, i, run->count);
    NewLabelList::Label source;
    if (!run->reader.Next(&source))
        return false;
    NewLabelList::LendTo(source, &run->label, run->name, run->description);
    *row = RowOf(&run->label, &run->buffer, &run->rowId);
    return true;
}

}  // namespace

DbResult SerializeAllGroups()
{
    return SerializeList(groupList, GroupTable());
}

DbResult SerializeAllPois()
{
    int32_t count = newLabelList.Count();
    if (count == 0)
        return DbResult();
    NewLabelRun run(newLabelList);
    run.count = count;
    int code = database.InsertRows(LabelTable(), count, SupplyNewLabel, &run);
    if (run.interrupted)
        return StopReason::Interrupted;
    return code;
}

namespace {
}  // namespace

DbResult WritePoiTables()
{
    DbResult result = RebuildPoiTables();
    if (result.Ok())
        return result;
    // After an I/O error in the middle of writing (the file could not grow),
    // the library leaves pages of the new content in igo.db and restores the
    // old ones from the journal only when the file is next read. Read it now,
    // so that igo.db is whole again before we exit: a user may well copy it
    // to the device without its journal.
    PtrList<char> tables;
    database.ListTables(&tables);
    return result;
}
