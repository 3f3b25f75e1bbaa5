#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include "encode_poi_tables.h"
#include "file_bytes.h"
#include "kml_builder.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

const char kOld[] = "old content\r\n";

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

}  // namespace

// The finished file takes the place of an earlier one in one MoveFileEx, also
// when that one's name differs in letter case (the file system sees one file).
TEST(WindowsReplace, DecodeAndTrackExportReplaceAnEarlierFile)
{
    struct Case {
        const char* letter;
        const char* earlier;
        const char* head;
    };
    const Case cases[] = {
        {"d", "igo.kml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml "},
        {"d", "IGO.KML", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml "},
        {"t", "igo.gpx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx "},
        {"t", "iGO.Gpx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letter) + " over " + c.earlier);
        TempDir dir;
        WriteFileBytes(dir.File(c.earlier), kOld);
        ToolRun run = RunTool({c.letter}, dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::vector<std::string> entries = dir.Entries();
        ASSERT_EQ(entries.size(), 2u);
        std::string written = entries[0] == "igo.db" ? entries[1] : entries[0];
        EXPECT_TRUE(SameNameIgnoringCase(written, c.earlier)) << written;
        EXPECT_NE(std::find(entries.begin(), entries.end(), "igo.db"), entries.end());
        EXPECT_EQ(ReadFileBytes(dir.File(c.earlier)).rfind(c.head, 0), 0u);
    }
}

// A target that cannot be replaced, open in a program that does not share it
// for deleting (as editors hold files), stays as it was, and the finished
// temporary file is removed. (Windows also refuses to replace a read-only
// file; wine replaces it, so that case cannot be shown here.)
TEST(WindowsReplace, AnEarlierFileOpenElsewhereIsKept)
{
    TempDir dir;
    std::string target = dir.File("igo.kml");
    WriteFileBytes(target, kOld);
    HANDLE open = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    ToolRun run = RunTool({"d"}, dir.Path());
    CloseHandle(open);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "Unable to write igo.kml\n");
    EXPECT_EQ(ReadFileBytes(target), kOld);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"igo.db", "igo.kml"}));
}

// The encoder opens "igo.kml"; the file system finds IGO.KML for it.
TEST(WindowsFileNames, TheEncoderReadsTheKmlFileWhateverItsLetterCase)
{
    TempDir dir;
    WriteFileBytes(dir.File("IGO.KML"), KmlFile(KmlFolder("Praias", KmlPlacemark("Falesia", "-8.2897,37.0878,0"))));
    ToolRun run = RunTool({"e"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "encoding Praias...\n");
    PoiTables tables = ReadPoiTables(dir.File("igo.db"));
    ASSERT_EQ(tables.labels.size(), 1u);
    EXPECT_EQ(Shown(tables.labels[0].name), "Falesia");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"IGO.KML", "igo.db"}));
}

// A temporary file left by an earlier run that was ended is not reused: the
// file is written under another temporary name (the C runtime's fopen has no
// exclusive create, so this is the Windows side's own).
TEST(WindowsReplace, ATemporaryFileLeftBehindIsLeftAlone)
{
    TempDir dir;
    WriteFileBytes(dir.File("igo.kml.tmp"), kOld);
    ToolRun run = RunTool({"d"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFileBytes(dir.File("igo.kml.tmp")), kOld);
    EXPECT_EQ(ReadFileBytes(dir.File("igo.kml")).rfind("<?xml", 0), 0u);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"igo.db", "igo.kml", "igo.kml.tmp"}));
}
