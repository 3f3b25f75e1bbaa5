/*
 * Kills the encoder at ten points of its run and checks that the database still holds one complete
 * set of POI tables. An undisturbed encode builds the starting database, whose bytes are copied
 * into a new folder for each kill. Afterwards QueryText opens the file before ReadPoiTables does,
 * so that SQLite's recovery happens on a read-write connection.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include <windows.h>

#include "encode_poi_tables.h"
#include "file_bytes.h"
#include "kml_builder.h"
#include "run_tool.h"
#include "temp_dir.h"
#include "tool_process.h"

namespace {

// The names "old 299" and "new 19999" and the SerializePoi(19000/ marker below depend on these two
// counts, so they change together.
const int kOldLabels = 300;
const int kNewLabels = 20000;

// Runs one statement that gives one text; "" when it fails.
std::string QueryText(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    std::string result;
    // Read-write, since a read-only connection cannot roll a hot journal back; without
    // SQLITE_OPEN_CREATE, so a missing file fails instead of becoming an empty database.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The text was copied above because SQLite's pointer to it dies with the statement. A null
        // statement, left by a failed prepare, is allowed here.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

void Execute(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace

// TerminateProcess at moments from the start through the commit: the next
// opener rolls a hot journal back, and the database then holds all of the old
// POI tables or all of the new, and the tables of others as they were.
TEST(WindowsKill, AKillDuringAnEncodeLeavesTheOldOrTheNewTables)
{
    TempDir base(false);
    WriteFileBytes(base.File("igo.kml"), KmlOfPlacemarks("old", kOldLabels));
    ASSERT_EQ(RunTool({"e"}, base.Path()).exitCode, 0);
    Execute(base.File("igo.db"), "CREATE TABLE OTHER_V1 (K TEXT, V BLOB); INSERT INTO OTHER_V1 VALUES ('a', X'00FF');");
    const std::string oldDatabase = ReadFileBytes(base.File("igo.db"));
    const std::string newKml = KmlOfPlacemarks("new", kNewLabels);

    struct Moment {
        const char* after;  // the output that the kill waits for; "" for none
        DWORD delayMs;      // then this long
    };
    const Moment moments[] = {
        {"", 0},
        {"", 20},
        {"encoding new folder 0...", 0},
        {"SerializePoi(1000/", 0},
        {"SerializePoi(10000/", 0},
        {"SerializePoi(19000/", 0},
        {"SerializePoi(19000/", 10},
        {"SerializePoi(19000/", 40},
        {"SerializePoi(19000/", 100},
        {"SerializePoi(19000/", 300},
    };
    int oldSeen = 0;
    int newSeen = 0;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(std::string("kill after \"") + moment.after + "\" and " + std::to_string(moment.delayMs) + " ms");
        TempDir dir(false);
        WriteFileBytes(dir.File("igo.db"), oldDatabase);
        WriteFileBytes(dir.File("igo.kml"), newKml);
        {
            ToolProcess tool;
            ASSERT_TRUE(tool.Start(ToolPath(), "lumtra e", dir.Path()));
            // Waiting for output ties the kill to the encoder's progress instead of to the
            // machine's speed.
            if (*moment.after != '\0')
                tool.ReadUntil(moment.after);
            if (moment.delayMs > 0)
                Sleep(moment.delayMs);
            tool.Kill();
        }
        std::string path = dir.File("igo.db");
        EXPECT_EQ(QueryText(path, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(QueryText(path, "SELECT hex(V) FROM OTHER_V1 WHERE K = 'a'"), "00FF");
        PoiTables tables = ReadPoiTables(path);
        ASSERT_TRUE(tables.groupTableExists && tables.labelTableExists);
        ASSERT_EQ(tables.groups.size(), 10u);
        ASSERT_FALSE(tables.labels.empty());
        std::string first = Shown(tables.labels[0].name);
        // Both sets have ten folders, so the first label's name decides which count must match.
        if (first == "old 0") {
            EXPECT_EQ(tables.labels.size(), static_cast<size_t>(kOldLabels));
            ++oldSeen;
        } else {
            EXPECT_EQ(first, "new 0");
            EXPECT_EQ(tables.labels.size(), static_cast<size_t>(kNewLabels));
            ++newSeen;
        }
        // Placemark i goes into folder i % 10, so folder 9 comes last and ends with 299 or 19999.
        // Old labels followed by new ones would fail here.
        EXPECT_EQ(Shown(tables.labels.back().name), first == "old 0" ? "old 299" : "new 19999");
    }
    // The earliest kill comes before any change.
    EXPECT_GT(oldSeen, 0);
    // The new count is only printed, since a kill landing after the commit depends on timing.
    std::printf("old tables after %d kills, new after %d\n", oldSeen, newSeen);
}
