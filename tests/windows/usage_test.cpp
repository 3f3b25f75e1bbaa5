#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <windows.h>

#include "run_tool.h"
#include "temp_dir.h"
#include "tool_process.h"

// The usage text names the program as Windows passed it: the first word of
// the command line as typed, with or without folder and extension, its quotes
// taken off by the C runtime. Standard output is in text mode, so the console
// gets CR LF, and no line break follows the last line.
TEST(WindowsUsage, NamesTheProgramAsItsCommandLineDoes)
{
    struct Case {
        std::string commandLine;
        std::string name;
    };
    const Case cases[] = {
        {"lumtra", "lumtra"},
        {"LUMTRA.EXE", "LUMTRA.EXE"},
        {"lumtra E", "lumtra"},
        {"\"C:\\Program Files\\Lumtra\\lumtra.exe\" x", "C:\\Program Files\\Lumtra\\lumtra.exe"},
        {"..\\bin\\lumtra.exe \"\"", "..\\bin\\lumtra.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        TempDir dir;
        int exitCode = -1;
        std::string output = RunCommandLine(ToolPath(), c.commandLine, dir.Path(), &exitCode);
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(output, "Usage: " + c.name +
                              " [d|e|t]\r\n"
                              "  d: decode iGO.db file into iGO.kml\r\n"
                              "  e: encode iGO.kml into exising iGO.db\r\n"
                              "  t: export tracks from iGO.db to iGO.gpx");
        // The database is not opened, so none is created.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
    }
}

// A program that cannot be started is the test's failure, named with its
// Windows error, never a run with an exit code of its own.
TEST(WindowsStart, AProgramThatCannotBeStartedNamesTheWindowsError)
{
    TempDir dir;
    ToolProcess tool;
    EXPECT_FALSE(tool.Start(dir.File("missing.exe"), "missing", dir.Path()));
    EXPECT_EQ(tool.StartError(), static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
    try {
        RunTool({}, dir.File("no such folder"));
        FAIL() << "a run in a missing folder started";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "cannot start " + ToolPath() + ": Windows error " +
                                                 std::to_string(ERROR_DIRECTORY));
    }
}
