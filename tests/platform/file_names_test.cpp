/*
 * Checks which directory entry ResolveFileName picks for an asked name: the exact name first,
 * otherwise one that differs only in ASCII letter case, and the asked name itself when nothing
 * matches. One test adds files step by step; the other takes its cases from a text file, where
 * ReadNameCases turns each case line into entries to create, a name to ask for and the expected
 * answer.
 */
#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "file_bytes.h"
#include "temp_dir.h"

namespace {

TEST(FileNames, ResolvesIgnoringAsciiCaseAndPrefersTheExactName)
{
    TempDir dir;
    EXPECT_EQ(ResolveFileName("igo.kml"), "igo.kml");  // none exists: as given
    WriteFileBytes("iGO.KML", "");
    EXPECT_EQ(ResolveFileName("igo.kml"), "iGO.KML");
    WriteFileBytes("IGO.kml", "");
    EXPECT_EQ(ResolveFileName("igo.kml"), "IGO.kml");  // the smallest of several matches
    WriteFileBytes("igo.kml", "");
    EXPECT_EQ(ResolveFileName("igo.kml"), "igo.kml");
    EXPECT_EQ(ResolveFileName("igo.km"), "igo.km");
}

struct NameCase {
    std::string line;
    std::vector<std::string> entries;
    std::string asked;
    std::string resolved;
};

// The cases that the front end's test reads as well.
std::vector<NameCase> ReadNameCases()
{
    std::vector<NameCase> cases;
    std::ifstream file(LUMTRA_TEST_DATA "/file_name_cases.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> columns;
        for (size_t start = 0;;) {
            size_t bar = line.find(" | ", start);
            // For the last column bar is npos, and substr limits the huge count to the rest of the
            // line.
            columns.push_back(line.substr(start, bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 3;
        }
        NameCase nameCase;
        nameCase.line = line;
        // A line without four columns keeps asked empty and is still added, so that the test stops
        // at it instead of passing over it.
        if (columns.size() == 4) {
            std::istringstream entries(columns[0]);
            for (std::string entry; entries >> entry;)
                nameCase.entries.push_back(entry);
            nameCase.asked = columns[1];
            nameCase.resolved = columns[2];
        }
        cases.push_back(nameCase);
    }
    return cases;
}

TEST(FileNames, ResolvesByTheRuleThatTheFrontEndFollows)
{
    const std::vector<NameCase> cases = ReadNameCases();
    ASSERT_FALSE(cases.empty()) << "no cases in " LUMTRA_TEST_DATA "/file_name_cases.txt";
    for (const NameCase& nameCase : cases) {
        SCOPED_TRACE(nameCase.line);
        ASSERT_FALSE(nameCase.asked.empty()) << "not four columns";
        TempDir dir;
        for (const std::string& entry : nameCase.entries) {
            // An entry a>b makes a symbolic link a to b, a/ a directory, and other entries plain
            // files. The arrow is looked for first, so a>b/ is a link too.
            size_t arrow = entry.find('>');
            if (arrow != std::string::npos)
                ASSERT_EQ(symlink(entry.substr(arrow + 1).c_str(), entry.substr(0, arrow).c_str()), 0);
            else if (entry.back() == '/')
                ASSERT_EQ(mkdir(entry.substr(0, entry.size() - 1).c_str(), 0777), 0);
            else
                WriteFileBytes(entry, "x");
        }
        EXPECT_EQ(ResolveFileName(nameCase.asked.c_str()), nameCase.resolved);
    }
}

}  // namespace
