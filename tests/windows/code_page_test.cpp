#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "encode_poi_tables.h"
#include "file_bytes.h"
#include "hex_text.h"
#include "kml_builder.h"
#include "run_tool.h"
#include "temp_dir.h"

// A name of one byte is read in the ANSI code page through
// MultiByteToWideChar; wine's default, like a Western European Windows, is
// 1252. Its five unassigned bytes come back as the control characters of the
// same value. A longer text is read as UTF-8, its stray bytes as ISO 8859-1.
TEST(WindowsCodePage, ASingleByteNameIsReadInTheAnsiCodePage)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the ANSI code page here is " << GetACP() << ", not 1252";
    struct Case {
        std::string name;
        std::u16string stored;
    };
    const Case cases[] = {
        {"\x80", u"\u20AC"}, {"\x8A", u"\u0160"}, {"\x9F", u"\u0178"}, {"\x81", u"\u0081"},
        {"\x9D", u"\u009D"}, {"\xE9", u"\u00E9"}, {"A", u"A"},         {"\x80" "A", u"\u0080" "A"},
    };
    std::string placemarks;
    for (const Case& c : cases)
        placemarks += KmlPlacemark(c.name, "1,2,0");
    TempDir dir;
    WriteFileBytes(dir.File("igo.kml"), KmlFile(KmlFolder("\xE7", placemarks)));
    ToolRun run = RunTool({"e"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    PoiTables tables = ReadPoiTables(dir.File("igo.db"));
    ASSERT_EQ(tables.groups.size(), 1u);
    ASSERT_TRUE(tables.groups[0].name.has_value());
    EXPECT_EQ(Hex(*tables.groups[0].name), Hex(u"\u00E7"));
    ASSERT_EQ(tables.labels.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(tables.labels[i].name.has_value()) << i;
        EXPECT_EQ(Hex(*tables.labels[i].name), Hex(cases[i].stored)) << "case " << i;
    }
}
