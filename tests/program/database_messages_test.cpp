// The messages of database failures name their cause: SQLite's own words for
// the connection, and what they leave out where they mislead. Each case runs
// the built lumtra in a temporary directory and checks that nothing changed.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "file_bytes.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

const char kKml[] =
    "<kml><Folder><name>F</name><Placemark><name>p</name><Point><coordinates>1,2</coordinates></Point>"
    "</Placemark></Folder></kml>";
const char kOld[] = "old file\r\n";

// igo.db with both POI tables, made by the tool itself from kKml.
void EncodeSample(const TempDir& dir)
{
    WriteFileBytes(dir.File("igo.kml"), kKml);
    ToolRun run = RunTool({"e"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
}

void ExecuteSql(const TempDir& dir, const std::string& sql)
{
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("igo.db").c_str(), &connection), SQLITE_OK);
    char* message = nullptr;
    int code = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(code, SQLITE_OK) << (message != nullptr ? message : "");
    sqlite3_free(message);
    sqlite3_close(connection);
}

// The output file of a command; e has none.
std::string OutputName(const std::string& letter)
{
    return letter == "d" ? "igo.kml" : letter == "t" ? "igo.gpx" : "";
}

TEST(DatabaseMessages, NameWhatStandsInATablesPlace)
{
    struct Case {
        const char* what;
        const char* sql;
        const char* letter;
        std::string output;
    };
    const Case cases[] = {
        {"a view in the label table's place",
         "DROP TABLE WPOILABEL_V1; CREATE VIEW WPOILABEL_V1 AS SELECT * FROM WPOIGLOUP_V1", "d",
         "Database error: WPOILABEL_V1 in igo.db is a view, not a table\n"},
        {"an index named in other letter case",
         "DROP TABLE WPOIGLOUP_V1; CREATE TABLE other (x); CREATE INDEX wpoigloup_v1 ON other (x)", "d",
         "Database error: WPOIGLOUP_V1 in igo.db is an index, not a table\n"},
        {"a view in the group table's place, encoding", "DROP TABLE WPOIGLOUP_V1; CREATE VIEW WPOIGLOUP_V1 AS SELECT 1",
         "e", "Database error: WPOIGLOUP_V1 in igo.db is a view, not a table; igo.db was not changed\n"},
        {"a view in the label table's place, encoding",
         "DROP TABLE WPOILABEL_V1; CREATE VIEW WPOILABEL_V1 AS SELECT 1", "e",
         "Database error: WPOILABEL_V1 in igo.db is a view, not a table; igo.db was not changed\n"},
        {"a view in the track table's place", "CREATE VIEW TRACKS_V1 AS SELECT 1 AS ID", "t",
         "Database error: TRACKS_V1 in igo.db is a view, not a table\n"},
        {"a label table without DATA",
         "DROP TABLE WPOILABEL_V1; CREATE TABLE WPOILABEL_V1 (ID INTEGER PRIMARY KEY, F1, F2, HDR)", "d",
         "Database error: no such column: DATA (code 1)\n"},
        {"a group table without DATA",
         "DROP TABLE WPOIGLOUP_V1; CREATE TABLE WPOIGLOUP_V1 (ID INTEGER PRIMARY KEY, F1, F2, HDR)", "d",
         "Database error: no such column: DATA (code 1)\n"},
        {"a track table without DATA",
         "CREATE TABLE TRACKS_V1 (ID INTEGER PRIMARY KEY, F1, F2, HDR); INSERT INTO TRACKS_V1 (F1) VALUES (0)", "t",
         "Database error: no such column: DATA (code 1)\n"},
        // The drop leaves such an entry behind, and the rebuilt file would
        // name the table twice: it would no longer open.
        {"a damaged schema entry whose tbl_name differs in letter case, encoding",
         "PRAGMA writable_schema=ON; UPDATE sqlite_master SET tbl_name='WPOIGLOUP_v1' WHERE name='WPOIGLOUP_V1'", "e",
         "Database error: database disk image is malformed (code 11); igo.db was not changed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        EncodeSample(dir);
        ExecuteSql(dir, c.sql);
        std::string output = OutputName(c.letter);
        if (!output.empty())
            WriteFileBytes(dir.File(output), kOld);
        std::string before = ReadFileBytes(dir.File("igo.db"));
        ToolRun run = RunTool({c.letter}, dir.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(ReadFileBytes(dir.File("igo.db")), before);
        if (!output.empty()) {
            EXPECT_EQ(ReadFileBytes(dir.File(output)), kOld);
        }
        EXPECT_FALSE(FileExists(dir.File("igo.db-journal")));
    }
}

// POSIX permission bits, owners and setpriv; Windows' access control lists
// are another matter.
#ifndef _WIN32
// Permission bits do not bind root: as root the tool runs as nobody (through
// setpriv), with the directory and its files handed over to nobody.
const uid_t kNobody = 65534;

bool AsRoot()
{
    return geteuid() == 0;
}

ToolRun RunUnprivileged(const std::string& letter, const TempDir& dir)
{
    if (!AsRoot())
        return RunTool({letter}, dir.Path());
    return RunProgram("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", ToolPath(), letter},
                      dir.Path());
}

void HandOver(const std::string& path)
{
    if (AsRoot()) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
    }
}

// igo.db and igo.db-journal as a run that stopped in the middle of a write
// leaves them: igo.db holds new pages, the journal the old ones to put back.
void LeaveHotJournal(const TempDir& dir)
{
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("igo.db").c_str(), &connection), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(connection,
                           "PRAGMA cache_size = 1; BEGIN; DELETE FROM WPOILABEL_V1; CREATE TABLE filler (x);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                           " INSERT INTO filler SELECT randomblob(4000) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::string database = ReadFileBytes(dir.File("igo.db"));
    std::string journal = ReadFileBytes(dir.File("igo.db-journal"));
    sqlite3_close(connection);  // rolls back and removes the journal
    ASSERT_GT(journal.size(), 512u);
    WriteFileBytes(dir.File("igo.db"), database);
    WriteFileBytes(dir.File("igo.db-journal"), journal);
}

// Gives the directory its write permission back, so that it can be removed.
struct WritableAgain {
    const TempDir& dir;
    ~WritableAgain() { chmod(dir.Path().c_str(), 0755); }
};

TEST(DatabaseMessages, SayWhatAReadOnlyFolderOrFileKeepsFromHappening)
{
    {
        TempDir probe;
        chmod(probe.Path().c_str(), 0755);
        ToolRun run = RunUnprivileged("?", probe);
        if (run.output.compare(0, 6, "Usage:") != 0) {
            GTEST_SKIP() << "the built lumtra cannot be run as nobody (setpriv missing or the build tree closed)";
        }
    }
    const std::string noJournal =
        "attempt to write a readonly database: the folder of igo.db is read-only, so no journal can be made (code 8)";
    const std::string rollBack =
        ": igo.db needs the journal igo.db-journal rolled back, which needs write access to igo.db and its folder";
    struct Case {
        const char* what;
        bool folderReadOnly;
        bool databaseReadOnly;
        bool hotJournal;
        const char* letter;
        std::string output;
        bool databaseUnchanged;
    };
    const Case cases[] = {
        {"e in a read-only folder", true, false, false, "e",
         "Database error: " + noJournal + "; igo.db was not changed\n", true},
        {"d beside a hot journal and a read-only igo.db", false, true, true, "d",
         "Database error: attempt to write a readonly database" + rollBack + " (code 8)\n", true},
        {"e beside a hot journal and a read-only igo.db", false, true, true, "e",
         "Database error: attempt to write a readonly database" + rollBack +
             " (code 8); igo.db was not changed\n",
         true},
        {"t beside a hot journal and a read-only igo.db", false, true, true, "t",
         "Database error: attempt to write a readonly database" + rollBack + " (code 8)\n", true},
        // The pages are put back, but the journal cannot be removed.
        {"d beside a hot journal in a read-only folder", true, false, true, "d",
         "Database error: disk I/O error" + rollBack + " (code 10)\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WritableAgain restore{dir};
        EncodeSample(dir);
        if (c.hotJournal)
            LeaveHotJournal(dir);
        std::string output = OutputName(c.letter);
        if (!output.empty())
            WriteFileBytes(dir.File(output), kOld);
        for (const std::string& name : dir.Entries())
            HandOver(dir.File(name));
        HandOver(dir.Path());
        if (c.databaseReadOnly) {
            ASSERT_EQ(chmod(dir.File("igo.db").c_str(), 0444), 0);
        }
        ASSERT_EQ(chmod(dir.Path().c_str(), c.folderReadOnly ? 0555 : 0755), 0);
        std::string before = ReadFileBytes(dir.File("igo.db"));
        std::string journal = c.hotJournal ? ReadFileBytes(dir.File("igo.db-journal")) : "";

        ToolRun run = RunUnprivileged(c.letter, dir);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, c.output);
        if (c.databaseUnchanged) {
            EXPECT_EQ(ReadFileBytes(dir.File("igo.db")), before);
        }
        if (c.hotJournal) {
            EXPECT_EQ(ReadFileBytes(dir.File("igo.db-journal")), journal);
        } else {
            EXPECT_FALSE(FileExists(dir.File("igo.db-journal")));
        }
        if (!output.empty()) {
            EXPECT_EQ(ReadFileBytes(dir.File(output)), kOld);
        }
    }
}
#endif

}  // namespace
