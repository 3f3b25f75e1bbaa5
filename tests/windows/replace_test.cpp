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

// An earlier file that may not be replaced stays as it was, and no temporary
// file is left: one marked read-only (refused before anything is written, as
// Windows' own replace refuses it), and one open in a program that does not
// share it for deleting, as editors hold files (MoveFileEx fails).
TEST(WindowsReplace, AnEarlierFileThatMayNotBeReplacedIsKept)
{
    enum Hold { ReadOnly, OpenElsewhere };
    struct Case {
        const char* letter;
        const char* file;
        Hold hold;
    };
    const Case cases[] = {
        {"d", "igo.kml", ReadOnly},
        {"t", "igo.gpx", ReadOnly},
        {"d", "igo.kml", OpenElsewhere},
        {"t", "igo.gpx", OpenElsewhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letter) + (c.hold == ReadOnly ? " over a read-only " : " over an open ") + c.file);
        TempDir dir;
        std::string target = dir.File(c.file);
        WriteFileBytes(target, kOld);
        HANDLE open = INVALID_HANDLE_VALUE;
        if (c.hold == ReadOnly) {
            ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
        } else {
            open = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(open, INVALID_HANDLE_VALUE);
        }
        ToolRun run = RunTool({c.letter}, dir.Path());
        if (c.hold == ReadOnly) {
            EXPECT_EQ(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
            SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        } else {
            CloseHandle(open);
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, std::string("Unable to write ") + c.file + "\n");
        EXPECT_EQ(ReadFileBytes(target), kOld);
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"igo.db", c.file}));
    }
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
