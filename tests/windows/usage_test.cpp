#include <gtest/gtest.h>

#include <string>
#include <vector>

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
