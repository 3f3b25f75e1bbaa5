// Command d end to end: a database built here, the built lumtra run in a
// temporary directory, the igo.kml it writes compared byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "blob_builder.h"
#include "db/record_database.h"
#include "file_bytes.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

// Builds the DATA bytes of one group row in stored field order, so the calls must not be
// reordered. The name may be null, which still gives a usable row.
std::string GroupBlob(const char16_t* name)
{
    BlobBuilder blob;
    blob.U32(0).U8(2);                                // length, header byte
    // The list needs one common element type, so every value carries the u suffix; a plain 0
    // beside 1234u would not compile.
    for (uint32_t field : {1234u, 0u, 8u, 4096u, 0xFFFFFFFFu, 99u, 0u})  // identifier .. attrC
        blob.U32(field);
    return BlobText(blob.U8(1)                        // attrD
                        .U16(0)                       // attrE
                        .Text(name)
                        .Finish());
}

// Builds the DATA bytes of one label row. Longitude and latitude are in units of 1/8388608 degree,
// so 8388608 is written to the file as 1.000000. Name and description may each be null, and both
// then come out as empty elements.
std::string LabelBlob(int32_t groupIndex, uint32_t flags, int32_t longitude, int32_t latitude,
                      const char16_t* name, const char16_t* description)
{
    BlobBuilder blob;
    blob.U32(0).U8(1);                                // length, header byte
    for (uint32_t field : {4321u, 0u, 0xFFFFFFFFu, 77u})  // identifier, f2Value, attrA, rowId
        blob.U32(field);
    // The casts keep the bit pattern of negative numbers: a group index of -1 is stored as
    // 0xFFFFFFFF, and southern or western coordinates keep their sign when read back as signed.
    return BlobText(blob.U32(static_cast<uint32_t>(groupIndex))
                        .U8(1)                        // attrB
                        .U32(flags)
                        .U32(static_cast<uint32_t>(longitude))
                        .U32(static_cast<uint32_t>(latitude))
                        .U32(4096)                    // attrC
                        .U32(0)                       // attrD
                        .Text(name)
                        .Text(description)
                        .Finish());
}

// igo.db of a test directory, built through the tool's own table layout.
class PoiDatabase {
public:
    // Widens the path one char at a time, which is right only for ASCII paths. A constructor
    // cannot use the ASSERT macros, so a failed open is recorded and the test goes on.
    explicit PoiDatabase(const TempDir& dir)
    {
        std::string path = dir.File("igo.db");
        EXPECT_EQ(db.Open(std::u16string(path.begin(), path.end()).c_str()), 0);
    }
    // Closing at the end of the scope is what the tests rely on: most fill the database in an
    // inner block or a helper, so that it is closed before the tool opens the same file.
    ~PoiDatabase() { db.Close(); }

    // Makes both tables. Tests that need one of them missing or malformed call CreateTable or
    // Execute on db themselves.
    void CreateTables()
    {
        EXPECT_EQ(db.CreateTable("WPOIGLOUP_V1"), 0);
        EXPECT_EQ(db.CreateTable("WPOILABEL_V1"), 0);
    }
    // Groups have no stored number: a label refers to them by insertion order, counted from 0.
    void AddGroup(const std::string& blob) { Insert("WPOIGLOUP_V1", 0, &blob); }
    // The group index goes into the row's own column and into the blob. Each caller here passes
    // the same value to both; keep them equal when adding labels.
    void AddLabel(int32_t f1, const std::string& blob) { Insert("WPOILABEL_V1", f1, &blob); }
    // blob null: DATA is NULL.
    void Insert(const char* table, int32_t f1, const std::string* blob)
    {
        // Null and empty stay distinct here: a null blob passes a null pointer, while an empty
        // string passes a non-null pointer with length 0.
        const uint8_t* data = blob == nullptr ? nullptr : reinterpret_cast<const uint8_t*>(blob->data());
        int32_t length = blob == nullptr ? 0 : static_cast<int32_t>(blob->size());
        EXPECT_EQ(db.InsertRow(table, f1, 0, nullptr, 0, data, length, nullptr), 0);
    }
    // Public so that tests can run their own SQL, such as a differently shaped table or an
    // exclusive lock.
    RecordDatabase db;
};

// Written with bare LF, like the other expected texts; Crlf turns the joined text into the file's
// line ends just before the comparison.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<kml xmlns=\"http://earth.google.com/kml/2.0\">\n"
    "<Folder>\n"
    "<name>iGO POI</name>\n";
const std::string kTail = "</Folder>\n</kml>\n";

// Three groups, the first without labels; labels of the second with
// interleaved labels of the third, and texts that need care.
void BuildMixedDatabase(const TempDir& dir)
{
    // The local object closes the database on return, so callers can start the tool straight away.
    // The three groups get the indexes 0, 1 and 2 that the labels below use.
    PoiDatabase poi(dir);
    poi.CreateTables();
    poi.AddGroup(GroupBlob(u"Vazio"));
    poi.AddGroup(GroupBlob(u"Caf\u00e9s & <Bares>"));
    poi.AddGroup(GroupBlob(u"Third"));
    poi.AddLabel(1, LabelBlob(1, 8, 8388608, -8388608, u"A & B <c>", u"line one\nline two"));
    // Belongs to group 2 but is inserted between labels of group 1, so the expected file shows
    // that labels are gathered by group and not written in row order. 4194304 / 8388608 gives
    // 0.500000.
    poi.AddLabel(2, LabelBlob(2, 8, 4194304, 0, u"between", u"x"));
    poi.AddLabel(1, LabelBlob(1, 8, 0, 0, nullptr, nullptr));
    // Longitude -1 is about -0.00000012 degree, which six decimals print as -0.000000 with the
    // sign kept; 12345678 / 8388608 gives 1.471720. The name is a surrogate pair in UTF-16 and
    // must become a single four-byte UTF-8 sequence.
    poi.AddLabel(1, LabelBlob(1, 0, -1, 12345678, u"\U0001F600", u""));
}

// Groups stand in index order, and labels within a group in insertion order. A group without
// labels still gets its folder, and null texts still get their elements.
const std::string kMixedKml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<kml xmlns=\"http://earth.google.com/kml/2.0\">\n"
    "<Folder>\n"
    "<name>iGO POI</name>\n"
    "  <Folder>\n"
    "    <name>Vazio</name>\n"
    "  </Folder>\n"
    "  <Folder>\n"
    "    <name>Caf\xC3\xA9s &amp; &lt;Bares&gt;</name>\n"
    "    <Placemark>\n"
    "      <name>A &amp; B &lt;c&gt;</name>\n"
    "      <description>line one\nline two</description>\n"
    "      <Point>\n"
    "        <coordinates>1.000000,-1.000000,0</coordinates>\n"
    "      </Point>\n"
    "    </Placemark>\n"
    "    <Placemark>\n"
    "      <name></name>\n"
    "      <description></description>\n"
    "      <Point>\n"
    "        <coordinates>0.000000,0.000000,0</coordinates>\n"
    "      </Point>\n"
    "    </Placemark>\n"
    "    <Placemark>\n"
    "      <name>\xF0\x9F\x98\x80</name>\n"
    "      <description></description>\n"
    "      <Point>\n"
    "        <coordinates>-0.000000,1.471720,0</coordinates>\n"
    "      </Point>\n"
    "    </Placemark>\n"
    "  </Folder>\n"
    "  <Folder>\n"
    "    <name>Third</name>\n"
    "    <Placemark>\n"
    "      <name>between</name>\n"
    "      <description>x</description>\n"
    "      <Point>\n"
    "        <coordinates>0.500000,0.000000,0</coordinates>\n"
    "      </Point>\n"
    "    </Placemark>\n"
    "  </Folder>\n"
    "</Folder>\n"
    "</kml>\n";

TEST(DecodeToKml, WritesEveryGroupAndLabelLineForLine)
{
    TempDir dir;
    BuildMixedDatabase(dir);
    ToolRun run = RunTool({"d"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    // Every line end, also the one inside the description, is CR LF.
    EXPECT_EQ(ReadFileBytes(dir.File("igo.kml")), Crlf(kMixedKml));
    // The whole listing is compared, so a leftover temporary or journal file fails the test too.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"igo.db", "igo.kml"}));
}

// Leaves the judgement to an XML parser instead of comparing bytes, so it covers markup that an
// expected text could get wrong in the same way as the writer.
TEST(DecodeToKml, WritesWellFormedXmlForTextsWithMarkupCharacters)
{
#ifdef _WIN32
    GTEST_SKIP() << "xmllint is a Linux program; the file has the same bytes as the Linux build writes";
#endif
    TempDir dir;
    {
        PoiDatabase poi(dir);
        poi.CreateTables();
        poi.AddGroup(GroupBlob(u"<Folder> & </Folder>"));
        poi.AddGroup(GroupBlob(nullptr));
        // The stored &amp; is plain text of five characters and needs its own ampersand escaped.
        // XML also forbids a bare ]]> in character data.
        poi.AddLabel(0, LabelBlob(0, 8, -8388608, 8388608, u"]]> & <![CDATA[", u"a\nb <c/> &amp; \"q\" 'r'"));
        poi.AddLabel(0, LabelBlob(0, 8, 0, 0, u"\u00c9vora \u20ac \U0001F600", nullptr));
        poi.AddLabel(1, LabelBlob(1, 8, 0, 0, nullptr, u"&"));
    }
    ASSERT_EQ(RunTool({"d"}, dir.Path()).exitCode, 0);
    ToolRun check = RunProgram("/usr/bin/xmllint", {"--noout", "igo.kml"}, dir.Path());
    EXPECT_EQ(check.exitCode, 0) << ReadFileBytes(dir.File("igo.kml"));
}

// A control character or U+FFFE / U+FFFF in one text would make the whole
// file unreadable to every XML reader: each is written as U+FFFD and counted
// once the file is written. A stored CR is written as a reference.
TEST(DecodeToKml, WritesCharactersThatXmlCannotHoldAsReplacementCharacters)
{
    struct Case {
        const char16_t* stored;
        std::string written;  // as it stands in the file
        int replaced;         // in the name; the description holds the same
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const Case cases[] = {
        {u"a\u0001b", "a" + fffd + "b", 1},
        {u"Ctrl-Z \u001a", "Ctrl-Z " + fffd, 1},
        {u"\u0008\u000b\u000c\u000e\u001b\u001f", fffd + fffd + fffd + fffd + fffd + fffd, 6},
        {u"\ufffe\uffff \ufffd\uf8ff\uffef", fffd + fffd + " " + fffd + "\xEF\xA3\xBF\xEF\xBF\xAF", 2},
        {u"tab\tlf\ncr\rdel\u007f", "tab\tlf\r\ncr&#13;del\x7F", 0},
        // Lone surrogates have no UTF-8 form; a pair is one 4-byte character.
        {u"a\xD800" u"b\xDFFF", "a" + fffd + "b" + fffd, 2},
        {u"\xDC00\xD83D\xDE00\xD83D", fffd + "\xF0\x9F\x98\x80" + fffd, 2},
        {u"\xED9F", "\xEE\xB6\x9F", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        TempDir dir;
        {
            PoiDatabase poi(dir);
            poi.CreateTables();
            poi.AddGroup(GroupBlob(u"G"));
            poi.AddLabel(0, LabelBlob(0, 8, 0, 0, c.stored, c.stored));
        }
        ToolRun run = RunTool({"d"}, dir.Path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, c.replaced == 0 ? std::string()
                                              : "Replaced " + std::to_string(2 * c.replaced) +
                                                    " characters that XML cannot hold with U+FFFD\n");
        std::string kml = ReadFileBytes(dir.File("igo.kml"));
        EXPECT_NE(kml.find("<name>" + c.written + "</name>\r\n      <description>" + c.written + "</description>"),
                  std::string::npos)
            << kml;
#ifndef _WIN32  // xmllint is a Linux program; the bytes above are the same there
        ToolRun check = RunProgram("/usr/bin/xmllint", {"--noout", "igo.kml"}, dir.Path());
        EXPECT_EQ(check.exitCode, 0) << kml;
#endif
    }
}

// Texts that a reader would change if written as they are: the white space
// that begins a text (a reader leaves it out) is written as references.
TEST(DecodeToKml, WritesTheLeadingWhiteSpaceOfTextsAsReferences)
{
    struct Case {
        const char16_t* stored;
        std::string written;
    };
    const Case cases[] = {
        {u" x", "&#32;x"},
        {u"\t\n  a b \t", "&#9;&#10;&#32;&#32;a b \t"},
        {u"   ", "&#32;&#32;&#32;"},
        {u"\n", "&#10;"},
        {u"\r x", "&#13; x"},
        {u"x \n", "x \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        TempDir dir;
        {
            PoiDatabase poi(dir);
            poi.CreateTables();
            poi.AddGroup(GroupBlob(c.stored));
            poi.AddLabel(0, LabelBlob(0, 8, 0, 0, c.stored, c.stored));
        }
        ToolRun run = RunTool({"d"}, dir.Path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, "");
        std::string kml = ReadFileBytes(dir.File("igo.kml"));
        EXPECT_NE(kml.find("  <Folder>\r\n    <name>" + c.written + "</name>\r\n"), std::string::npos) << kml;
        EXPECT_NE(kml.find("<name>" + c.written + "</name>\r\n      <description>" + c.written + "</description>"),
                  std::string::npos)
            << kml;
    }
}

// d, e and d again give the same file byte for byte for any stored text:
// white space at the start, in the middle and alone, line breaks, markup
// characters, and (after the first d has replaced them) lone surrogates.
TEST(DecodeToKml, DecodeEncodeDecodeGivesTheSameFile)
{
    const char16_t* const texts[] = {
        u" lead",   u"\t\ttabs\t", u"\nline\nbreaks\n", u"\r\ncr lf\r\n", u" ", u"\t \n",
        u"a  b",    u"<b>x</b> &amp; &#32;", u"trail  ", u"\xD800lone\xDC00", u"\xD83D\xDE00 pair",
        u"]]> <![CDATA[", u"\x3000ideographic space",
    };
    TempDir dir;
    {
        PoiDatabase poi(dir);
        poi.CreateTables();
        int32_t group = 0;
        for (const char16_t* text : texts) {
            poi.AddGroup(GroupBlob(text));
            poi.AddLabel(group, LabelBlob(group, 8, group * 8388608, -group * 4194304, text, text));
            poi.AddLabel(group, LabelBlob(group, 8, 1, 2, u"n", text));
            ++group;
        }
    }
    ToolRun first = RunTool({"d"}, dir.Path());
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.output, "Replaced 8 characters that XML cannot hold with U+FFFD\n");
    std::string decoded = ReadFileBytes(dir.File("igo.kml"));
#ifndef _WIN32
    EXPECT_EQ(RunProgram("/usr/bin/xmllint", {"--noout", "igo.kml"}, dir.Path()).exitCode, 0);
#endif
    for (int round = 0; round < 2; ++round) {
        ToolRun encode = RunTool({"e"}, dir.Path());
        ASSERT_EQ(encode.exitCode, 0) << encode.output;
        ToolRun decode = RunTool({"d"}, dir.Path());
        ASSERT_EQ(decode.exitCode, 0);
        EXPECT_EQ(decode.output, "");
        EXPECT_EQ(ReadFileBytes(dir.File("igo.kml")), decoded) << round;
    }
}

// Which labels reach the file: the group index must name a loaded group, and
// flag bits 2 and 4 keep a label out.
TEST(DecodeToKml, WritesOnlyLabelsOfLoadedGroupsWithoutFlagBits2And4)
{
    // The name serves as the label's text and as the key to find it in the file, so names must be
    // unique and free of markup characters.
    struct Case {
        const char* name;
        int32_t groupIndex;
        uint32_t flags;
        bool expected;
    };
    // Three groups are loaded, so index 2 is the last valid one and 3 the first beyond it. The
    // flags are bit values, not positions: 10 is 8 + 2 and 12 is 8 + 4, so a blocking bit wins
    // over 8, while 8, 1 and 0 let the label through.
    const Case cases[] = {
        {"index 2", 2, 8, true},   {"index 3", 3, 8, false},   {"index -1", -1, 8, false},
        {"flags 8", 0, 8, true},   {"flags 0", 0, 0, true},    {"flags 1", 0, 1, true},
        {"flags 2", 0, 2, false},  {"flags 4", 0, 4, false},   {"flags 10", 0, 10, false},
        {"flags 12", 0, 12, false},
    };
    TempDir dir;
    {
        PoiDatabase poi(dir);
        poi.CreateTables();
        for (const char16_t* name : {u"G0", u"G1", u"G2"})
            poi.AddGroup(GroupBlob(name));
        for (const Case& c : cases) {
            std::string ascii = c.name;
            std::u16string name(ascii.begin(), ascii.end());
            poi.AddLabel(c.groupIndex, LabelBlob(c.groupIndex, c.flags, 0, 0, name.c_str(), nullptr));
        }
    }
    ASSERT_EQ(RunTool({"d"}, dir.Path()).exitCode, 0);
    std::string kml = ReadFileBytes(dir.File("igo.kml"));
    for (const Case& c : cases) {
        // The closing tag is part of the search; without it "flags 1" would also match "flags 10"
        // and "flags 12".
        bool found = kml.find(std::string("<name>") + c.name + "</name>") != std::string::npos;
        EXPECT_EQ(found, c.expected) << c.name;
    }
}

// A group row without DATA keeps its place, so the labels of later groups
// stay with them; a label row without DATA is left out.
TEST(DecodeToKml, KeepsTheIndexOfGroupRowsWithoutDataAndSkipsSuchLabelRows)
{
    TempDir dir;
    {
        PoiDatabase poi(dir);
        poi.CreateTables();
        const std::string empty;
        poi.AddGroup(GroupBlob(u"First"));
        // These two rows take indexes 1 and 2, one with null DATA and one with a zero-length blob,
        // which puts "Fourth" at index 3. If either were dropped on loading, the label below would
        // lose its group.
        poi.Insert("WPOIGLOUP_V1", 0, nullptr);
        poi.Insert("WPOIGLOUP_V1", 0, &empty);
        poi.AddGroup(GroupBlob(u"Fourth"));
        poi.Insert("WPOILABEL_V1", 3, nullptr);
        poi.Insert("WPOILABEL_V1", 3, &empty);
        poi.AddLabel(3, LabelBlob(3, 8, 0, 0, u"in fourth", nullptr));
    }
    ASSERT_EQ(RunTool({"d"}, dir.Path()).exitCode, 0);
    // Rows without DATA show up as folders with an empty name, and the two such label rows leave
    // no placemark.
    EXPECT_EQ(ReadFileBytes(dir.File("igo.kml")), Crlf(kHead +
                                                        "  <Folder>\n    <name>First</name>\n  </Folder>\n"
                                                        "  <Folder>\n    <name></name>\n  </Folder>\n"
                                                        "  <Folder>\n    <name></name>\n  </Folder>\n"
                                                        "  <Folder>\n    <name>Fourth</name>\n"
                                                        "    <Placemark>\n"
                                                        "      <name>in fourth</name>\n"
                                                        "      <description></description>\n"
                                                        "      <Point>\n"
                                                        "        <coordinates>0.000000,0.000000,0</coordinates>\n"
                                                        "      </Point>\n"
                                                        "    </Placemark>\n"
                                                        "  </Folder>\n" +
                                                        kTail));
}

// A new database has no tables: that is an empty result, not a failure.
TEST(DecodeToKml, ReadsMissingTablesAsEmpty)
{
    {
        // No igo.db is put into the directory, and the run must still succeed and write a file
        // with the outer folder only.
        TempDir dir;
        ToolRun run = RunTool({"d"}, dir.Path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(ReadFileBytes(dir.File("igo.kml")), Crlf(kHead + kTail));
    }
    {
        TempDir dir;
        {
            PoiDatabase poi(dir);
            // Creates the group table alone, so the label table is the missing one and the group
            // must still be written.
            EXPECT_EQ(poi.db.CreateTable("WPOIGLOUP_V1"), 0);
            poi.AddGroup(GroupBlob(u"Only"));
        }
        ToolRun run = RunTool({"d"}, dir.Path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(ReadFileBytes(dir.File("igo.kml")),
                  Crlf(kHead + "  <Folder>\n    <name>Only</name>\n  </Folder>\n" + kTail));
    }
}

// Stands for an earlier export. It already has CR LF ends and is compared directly, without Crlf.
const char kOldKml[] = "old igo.kml\r\n";

// Failures that leave the previous igo.kml as it was: each case makes igo.db
// and names the line printed; with holdLock another connection holds the
// write lock while the tool runs.
TEST(DecodeToKml, ReportsAnUnreadableDatabaseAndKeepsTheOldFile)
{
    struct Case {
        const char* what;
        void (*makeDatabase)(const TempDir& dir);
        bool holdLock;
        const char* printed;
    };
    const Case cases[] = {
        {"the label table exists but is not of the tool's layout",
         [](const TempDir& dir) {
             PoiDatabase poi(dir);
             EXPECT_EQ(poi.db.CreateTable("WPOIGLOUP_V1"), 0);
             poi.AddGroup(GroupBlob(u"G"));
             EXPECT_EQ(poi.db.Execute("CREATE TABLE WPOILABEL_V1(X)"), 0);
         },
         false, "Database error: no such column: DATA (code 1)\n"},
        {"igo.db is no database",
         [](const TempDir& dir) { WriteFileBytes(dir.File("igo.db"), std::string(4096, 'x')); }, false,
         "Database error: file is not a database (code 26)\n"},
        {"another process holds the write lock", BuildMixedDatabase, true,
         "Database error: database is locked (code 5)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.makeDatabase(dir);
        WriteFileBytes(dir.File("igo.kml"), kOldKml);
        std::unique_ptr<PoiDatabase> holder;
        if (c.holdLock) {
            holder = std::make_unique<PoiDatabase>(dir);
            ASSERT_EQ(holder->db.Execute("BEGIN EXCLUSIVE"), 0);
        }
        ToolRun run = RunTool({"d"}, dir.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, c.printed);
        EXPECT_EQ(ReadFileBytes(dir.File("igo.kml")), kOldKml);
        if (holder)
            holder->db.Rollback();
    }
}

TEST(DecodeToKml, KeepsTheOldFileWhenWritingFails)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file-size limit";
#endif
    TempDir dir;
    {
        PoiDatabase poi(dir);
        poi.CreateTables();
        poi.AddGroup(GroupBlob(u"G"));
        // 50 descriptions of 200 characters make at least 10000 bytes of output, so the write is
        // sure to pass the 1 KiB limit set below.
        std::u16string longText(200, u'w');
        for (int i = 0; i < 50; ++i)
            poi.AddLabel(0, LabelBlob(0, 8, i, i, u"label", longText.c_str()));
    }
    WriteFileBytes(dir.File("igo.kml"), kOldKml);
    // A file-size limit of 1 KiB, far below the file's size.
    ToolRun run = RunToolWithFileSizeLimit("d", 2, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "Unable to write igo.kml\n");
    EXPECT_EQ(ReadFileBytes(dir.File("igo.kml")), kOldKml);
    // A partly written file must not stay behind under another name either.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"igo.db", "igo.kml"}));
}

// The file names of the target platform ignore letter case.
TEST(DecodeToKml, ReplacesAnExistingFileWhoseNameDiffersInCase)
{
    TempDir dir;
    BuildMixedDatabase(dir);
    WriteFileBytes(dir.File("IGO.KML"), kOldKml);
    ASSERT_EQ(RunTool({"d"}, dir.Path()).exitCode, 0);
    // Read under the old spelling: the new content replaces the existing file, which keeps its
    // upper-case name.
    EXPECT_EQ(ReadFileBytes(dir.File("IGO.KML")), Crlf(kMixedKml));
    // Just one KML file may remain; a second igo.kml beside it would show up here on a
    // case-sensitive file system. Upper case comes first in byte order, hence the order of the
    // list.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"IGO.KML", "igo.db"}));
}

}  // namespace
