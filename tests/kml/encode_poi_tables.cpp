/*
 * Reads the two POI tables of a database file into plain structs, fills such tables for a test,
 * and turns the structs into short strings that tests can compare. Reading goes through SQLite
 * directly: the columns of a row are copied and its DATA blob is decoded by the record's ReadFrom.
 * Filling goes the other way, with records serialized by WriteTo and inserted through
 * RecordDatabase. Rows come back in ROWID order, so results can be compared by position.
 */
#include "encode_poi_tables.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

#include "db/record_database.h"
#include "records/poi_group.h"
#include "records/poi_label.h"
#include "text/text_conversion.h"

namespace {

// Copies the text, so the result stays valid after the record it was read from is gone. Null
// becomes nullopt, which keeps an absent text distinct from an empty one.
std::optional<std::u16string> Owned(const char16_t* text)
{
    if (text == nullptr)
        return std::nullopt;
    return std::u16string(text);
}

// Returns a new[] array that includes the terminator: "ab" takes 3 units, 6 bytes. Null stays
// null, so an absent text is passed on as absent.
char16_t* Copy(const char16_t* text)
{
    if (text == nullptr)
        return nullptr;
    size_t length = std::char_traits<char16_t>::length(text);
    char16_t* copy = new char16_t[length + 1];
    std::memcpy(copy, text, sizeof(char16_t) * (length + 1));
    return copy;
}

bool HasTable(sqlite3* connection, const char* table)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, "select 1 from sqlite_master where type='table' and name=?", -1, &statement,
                       nullptr);
    sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
    bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

// Calls row(statement) for every row of "select ROWID, F1, F2, HDR, DATA".
template <typename RowFunction>
void ForEachPoiRow(sqlite3* connection, const char* table, RowFunction row)
{
    // A table name cannot be bound as a parameter, so it is joined into the SQL; callers pass
    // fixed names. The callback's column numbers 0 to 4 depend on the order of this select list.
    std::string sql = std::string("select ROWID, F1, F2, HDR, DATA from ") + table + " order by ROWID";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(connection));
    while (sqlite3_step(statement) == SQLITE_ROW)
        row(statement);
    sqlite3_finalize(statement);
}

const uint8_t* Blob(sqlite3_stmt* statement, int column)
{
    return static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
}

}  // namespace

PoiTables ReadPoiTables(const std::string& databasePath)
{
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(databasePath.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, so it has to be closed
        // here too.
        sqlite3_close(connection);
        throw std::runtime_error("cannot open " + databasePath);
    }
    PoiTables tables;
    // A missing table is reported through its flag and leaves the vector empty, so callers must
    // check the flag to tell it from an empty table.
    tables.groupTableExists = HasTable(connection, "WPOIGLOUP_V1");
    tables.labelTableExists = HasTable(connection, "WPOILABEL_V1");
    if (tables.groupTableExists)
        ForEachPoiRow(connection, "WPOIGLOUP_V1", [&](sqlite3_stmt* statement) {
            PoiGroup record;
            record.ReadFrom(Blob(statement, 4), sqlite3_column_bytes(statement, 4));
            StoredGroup group;
            group.rowId = sqlite3_column_int(statement, 0);
            group.f1 = sqlite3_column_int(statement, 1);
            group.f2 = sqlite3_column_int(statement, 2);
            // The column type is checked because sqlite3_column_blob returns null for a
            // zero-length blob as well as for SQL NULL.
            group.hdrIsNull = sqlite3_column_type(statement, 3) == SQLITE_NULL;
            group.flags = record.flags;
            group.name = Owned(record.name);
            tables.groups.push_back(group);
        });
    if (tables.labelTableExists)
        ForEachPoiRow(connection, "WPOILABEL_V1", [&](sqlite3_stmt* statement) {
            PoiLabel record;
            record.ReadFrom(Blob(statement, 4), sqlite3_column_bytes(statement, 4));
            StoredLabel label;
            label.rowId = sqlite3_column_int(statement, 0);
            label.f1 = sqlite3_column_int(statement, 1);
            label.f2 = sqlite3_column_int(statement, 2);
            label.hdrIsNull = sqlite3_column_type(statement, 3) == SQLITE_NULL;
            label.groupIndex = record.groupIndex;
            label.flags = record.flags;
            label.longitude = record.longitude;
            label.latitude = record.latitude;
            label.name = Owned(record.name);
            label.description = Owned(record.description);
            tables.labels.push_back(label);
        });
    sqlite3_close(connection);
    return tables;
}

std::string Shown(const std::optional<std::u16string>& text)
{
    if (!text)
        return "<absent>";
    // The converted text is a new[] array, so it is copied into a string before being released.
    char* converted = Utf16ToUtf8(text->c_str());
    std::string shown = converted;
    delete[] converted;
    return shown;
}

void MakePoiDatabase(const std::string& databasePath, const std::vector<NewGroup>& groups,
                     const std::vector<NewLabel>& labels)
{
    // Each byte becomes one UTF-16 unit, so the path has to be plain ASCII.
    std::u16string wideName(databasePath.begin(), databasePath.end());
    RecordDatabase db;
    if (db.Open(wideName.c_str()) != 0 || db.CreateTable("WPOIGLOUP_V1") != 0 ||
        db.CreateTable("WPOILABEL_V1") != 0)
        throw std::runtime_error("cannot create " + databasePath);
    uint8_t buffer[4096];
    for (const NewGroup& item : groups) {
        PoiGroup group;
        group.InitNew(Copy(item.name));
        // Clears what the previous record left in the shared buffer before the next one is
        // written.
        std::memset(buffer, 0, sizeof buffer);
        int32_t length = group.WriteTo(buffer, sizeof buffer);
        if (db.InsertRow("WPOIGLOUP_V1", 0, 0, nullptr, 0, buffer, length, nullptr) != 0)
            throw std::runtime_error("cannot insert a group");
    }
    for (const NewLabel& item : labels) {
        PoiLabel label;
        label.InitNew(item.groupIndex, Copy(item.name), Copy(item.description), item.longitude, item.latitude);
        std::memset(buffer, 0, sizeof buffer);
        int32_t length = label.WriteTo(buffer, sizeof buffer);
        // The group index is stored twice, in column F1 and inside the record; a reader gets them
        // back as f1 and groupIndex.
        if (db.InsertRow("WPOILABEL_V1", item.groupIndex, 0, nullptr, 0, buffer, length, nullptr) != 0)
            throw std::runtime_error("cannot insert a label");
    }
}

std::vector<std::string> ShownLabels(const PoiTables& tables)
{
    // Integer division drops any fraction of a degree: 25165824 gives 3, and 12582912, one and a
    // half degrees, gives 1.
    const int unitsPerDegree = 8388608;
    std::vector<std::string> labels;
    for (const StoredLabel& label : tables.labels) {
        std::string shown = Shown(label.name) + "@" + std::to_string(label.groupIndex) + " " +
                            std::to_string(label.longitude / unitsPerDegree) + "," +
                            std::to_string(label.latitude / unitsPerDegree);
        if (Shown(label.description) != "")
            shown += " [" + Shown(label.description) + "]";
        labels.push_back(shown);
    }
    return labels;
}

std::vector<std::string> ShownGroups(const PoiTables& tables)
{
    std::vector<std::string> names;
    for (const StoredGroup& group : tables.groups)
        names.push_back(Shown(group.name));
    return names;
}
