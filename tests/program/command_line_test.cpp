#include "command_line.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "file_bytes.h"
#include "process_objects.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

const char kUsageTail[] =
    " [d|e|t]\n"
    "  d: decode iGO.db file into iGO.kml\n"
    "  e: encode iGO.kml into exising iGO.db\n"
    "  t: export tracks from iGO.db to iGO.gpx";

TEST(CommandLine, PrintsTheUsageWithTheInvocationNameForUnknownLetters)
{
    TempDir dir;
    const std::vector<std::vector<std::string>> argumentLists = {{}, {""}, {"D"}, {"E"}, {"T"}, {"x"}, {"-d"}};
    for (const auto& args : argumentLists) {
        ToolRun run = RunProgram(ToolPath(), args, dir.Path(), "./some/dir/lumtra.exe");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, std::string("Usage: ./some/dir/lumtra.exe") + kUsageTail);
        // The database is not opened, so none is created.
        EXPECT_FALSE(FileExists(dir.File("igo.db")));
    }
}

TEST(CommandLine, FirstLetterSelectsAndFurtherArgumentsAreIgnored)
{
    TempDir dir;
    // "tracks" and "t" with extra arguments both export tracks and create the
    // missing database on open.
    ToolRun run = RunTool({"tracks", "whatever", "else"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(FileExists(dir.File("igo.db")));
    EXPECT_TRUE(FileExists(dir.File("igo.gpx")));
}

TEST(CommandLine, FindsTheDatabaseWhateverItsLetterCase)
{
    TempDir dir;
    ASSERT_EQ(RunTool({"t"}, dir.Path()).exitCode, 0);
    // Written anew rather than renamed: wine leaves a rename that changes only
    // the letter case undone.
    std::string database = ReadFileBytes(dir.File("igo.db"));
    ASSERT_EQ(std::remove(dir.File("igo.db").c_str()), 0);
    WriteFileBytes(dir.File("iGO.DB"), database);
    ToolRun run = RunTool({"d"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // No second, new database beside it.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"iGO.DB", "igo.gpx", "igo.kml"}));
}

TEST(CommandLine, ADatabaseThatCannotBeOpenedFailsWithItsMessage)
{
    TempDir dir;
    WriteFileBytes(dir.File("igo.db"), std::string(4096, 'x'));
    ToolRun run = RunTool({"d"}, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "Database error: file is not a database (code 26)\n");
    EXPECT_FALSE(FileExists(dir.File("igo.kml")));
}

#ifndef _WIN32
// A refused first encode leaves no database, also where igo.db is a symbolic
// link to a file not yet there: nothing at the link's target (nor a journal),
// and the link itself stays.
TEST(CommandLine, ARefusedFirstEncodeThroughALinkLeavesNothingAtItsTarget)
{
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("data").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.File("data/sub").c_str(), 0755), 0);
    // A chain of two links, the second relative to its own folder.
    ASSERT_EQ(symlink("data/link.db", dir.File("igo.db").c_str()), 0);
    ASSERT_EQ(symlink("sub/real.db", dir.File("data/link.db").c_str()), 0);
    WriteFileBytes(dir.File("igo.kml"), "<gpx/>");
    ToolRun run = RunTool({"e"}, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "Not a KML file: its root element is <gpx>; igo.db was not changed\n");
    EXPECT_FALSE(FileExists(dir.File("data/sub/real.db")));
    EXPECT_FALSE(FileExists(dir.File("data/sub/real.db-journal")));
    struct stat info;
    EXPECT_EQ(lstat(dir.File("igo.db").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    // A good encode through the links makes the database at their end.
    WriteFileBytes(dir.File("igo.kml"), "<kml><Folder><Placemark><Point><coordinates>1,2</coordinates></Point>"
                                        "</Placemark></Folder></kml>");
    run = RunTool({"e"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(FileExists(dir.File("data/sub/real.db")));
    EXPECT_EQ(lstat(dir.File("igo.db").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}
#endif

// The exit code follows the routine's result: true is success.
bool returnsTrue() { return true; }
bool returnsFalse() { return false; }
int calledWith = 0;
bool recordDecode() { calledWith = 'd'; return true; }
bool recordEncode() { calledWith = 'e'; return true; }
bool recordTracks() { calledWith = 't'; return true; }

TEST(CommandLine, MapsTheRoutinesResultToTheExitCode)
{
    TempDir dir;
    char name[] = "lumtra";
    char letter[] = "d";
    char* argv[] = {name, letter, nullptr};
    EXPECT_EQ(RunCommandLine(2, argv, CommandSet{returnsTrue, returnsFalse, returnsFalse}), 0);
    EXPECT_EQ(RunCommandLine(2, argv, CommandSet{returnsFalse, returnsTrue, returnsTrue}), 1);

    const CommandSet recorders = {recordDecode, recordEncode, recordTracks};
    const struct {
        const char* word;
        int routine;
    } words[] = {{"decode", 'd'}, {"export", 'e'}, {"tracks", 't'}};
    for (const auto& w : words) {
        std::string word = w.word;
        char* wordArgv[] = {name, word.data(), nullptr};
        calledWith = 0;
        EXPECT_EQ(RunCommandLine(2, wordArgv, recorders), 0);
        EXPECT_EQ(calledWith, w.routine) << w.word;
    }
    // The process's exit would close igo.db; Windows cannot remove the test's
    // folder while the file is open.
    database.Close();
}

}  // namespace
