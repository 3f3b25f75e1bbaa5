/*
 * Runs the tool's "e" command in a temporary directory and checks what it makes of igo.kml: the
 * rows in igo.db, the exit code and the exact text of its output. Small helpers build the KML as
 * strings, the fixture writes it and starts the tool, and ReadPoiTables turns the resulting
 * database into vectors to compare. The round-trip tests begin with a database instead and
 * alternate "d" and "e", each command reading the file the other one wrote. The failure tests keep
 * the database's bytes from before the run and demand the same bytes after it. Both files stay in
 * place between runs of one test, so the order of calls matters.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "encode_poi_tables.h"
#include "file_bytes.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

// Leaves the kml element open: whoever starts a text with it must also append the closing tag, as
// ToolKml does.
const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n";

// One placemark as the decoder and the front end write it.
std::string Placemark(const std::string& name, const std::string& coordinates, const std::string& description = "")
{
    // The arguments go in without escaping, so a caller passes text that is already valid XML, or
    // invalid on purpose. An empty name or description still gives an element, only an empty one;
    // a test that needs the element to be absent has to spell out its placemark by hand.
    return "    <Placemark>\r\n      <name>" + name + "</name>\r\n      <description>" + description +
           "</description>\r\n      <Point>\r\n        <coordinates>" + coordinates +
           "</coordinates>\r\n      </Point>\r\n    </Placemark>\r\n";
}

// Nesting is done by passing the result of one call as the content of another. The name is put in
// unescaped, which is how one of the refused cases gets its bare "<".
std::string Folder(const std::string& name, const std::string& content)
{
    return "  <Folder>\r\n    <name>" + name + "</name>\r\n" + content + "  </Folder>\r\n";
}

// The tool's own file shape: an outer folder "iGO POI" holding the groups.
std::string ToolKml(const std::string& folders)
{
    // The outer folder plays the container, so its name takes no part in the names of the groups
    // and it gets no "encoding" line: a folder "A" inside it is expected as group "A", not "iGO
    // POI_A".
    return std::string(kHeader) + "<Folder>\r\n<name>iGO POI</name>\r\n" + folders + "</Folder>\r\n</kml>\r\n";
}

// The position in the result is the group's index, the same number that LabelsByGroup puts after
// the "@". A group stored without a name appears as "<absent>", which keeps it apart from one with
// an empty name.
std::vector<std::string> GroupNames(const PoiTables& tables)
{
    std::vector<std::string> names;
    for (const StoredGroup& group : tables.groups)
        names.push_back(Shown(group.name));
    return names;
}

// "name@groupIndex" for each label in row order.
std::vector<std::string> LabelsByGroup(const PoiTables& tables)
{
    std::vector<std::string> labels;
    for (const StoredLabel& label : tables.labels)
        labels.push_back(Shown(label.name) + "@" + std::to_string(label.groupIndex));
    return labels;
}

// GoogleTest makes a new fixture object for each test, so no test sees the igo.kml or igo.db of
// another. Within one test they persist, and a second Encode works on the database the first one
// left.
class EncodeCommand : public ::testing::Test {
protected:
    // Overwrites igo.kml but does not touch igo.db, so the tool meets whatever database is already
    // there. It returns the run without checking it, because many tests expect a failure.
    ToolRun Encode(const std::string& kml)
    {
        WriteFileBytes(dir.File("igo.kml"), kml);
        return RunTool({"e"}, dir.Path());
    }
    // Reads the file anew at each call and returns a snapshot; after another run of the tool the
    // tables have to be fetched again.
    PoiTables Tables() { return ReadPoiTables(dir.File("igo.db")); }

    // A database holding one group with two labels, made by the tool itself.
    std::string PrepareDatabase()
    {
        // The exit code is checked with EXPECT because the ASSERT macros return without a value
        // and so do not compile in a function that returns a string. The bytes returned are the
        // reference for ExpectDatabaseUnchanged.
        ToolRun run = Encode(ToolKml(Folder("Old", Placemark("One", "1,2,0") + Placemark("Two", "3,4,0"))));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ReadFileBytes(dir.File("igo.db"));
    }

    // Comparing bytes is stricter than comparing rows: a transaction that rewrote the same content
    // would show too. A journal left behind would mean that SQLite had not finished a transaction.
    void ExpectDatabaseUnchanged(const std::string& before)
    {
        EXPECT_EQ(ReadFileBytes(dir.File("igo.db")), before);
        EXPECT_FALSE(FileExists(dir.File("igo.db-journal")));
    }

    TempDir dir;
};

TEST_F(EncodeCommand, EncodesTheFrontEndsNewFile)
{
    std::string kml = std::string(kHeader) +
                      "<Folder>\r\n<name>iGO POI</name>\r\n"
                      "  <Folder>\r\n    <name>Unnamed</name>\r\n  </Folder>\r\n" +
                      Folder("Praias", Placemark("Ponto A", "-8.611,41.146,0") + Placemark("Ponto B", " -9.139, 38.7,0")) +
                      Folder("Vazia", "") + Folder("Museus", Placemark("", "1,-1,0")) + "</Folder>\r\n</kml>\r\n";
    // Four folders are announced, but only the two with placemarks become groups. Indexes count
    // groups and not folders, so the label of "Museus", the fourth folder, refers to index 1.
    ToolRun run = Encode(kml);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "encoding Unnamed...\nencoding Praias...\nencoding Vazia...\nencoding Museus...\n");

    PoiTables tables = Tables();
    EXPECT_EQ(GroupNames(tables), (std::vector<std::string>{"Praias", "Museus"}));
    // An empty name element is stored as no name at all, whereas an empty description element,
    // checked below, is stored as an empty text. The two must not be treated alike.
    EXPECT_EQ(LabelsByGroup(tables), (std::vector<std::string>{"Ponto A@0", "Ponto B@0", "<absent>@1"}));
    for (const StoredGroup& group : tables.groups) {
        EXPECT_EQ(group.f1, 0);
        EXPECT_EQ(group.f2, 0);
        EXPECT_TRUE(group.hdrIsNull);
        EXPECT_EQ(group.flags, 8u);
    }
    const StoredLabel& b = tables.labels[1];
    EXPECT_EQ(b.f1, 0);
    EXPECT_TRUE(b.hdrIsNull);
    // The values are those of the nearest floats, not of the decimals. 38.7 * 8388608 is
    // 324639129.6, but floats between 32 and 64 lie 32 units apart here, so the latitude becomes
    // 324639136. The blanks before both numbers in the text do not matter.
    EXPECT_EQ(b.longitude, -76663488);
    EXPECT_EQ(b.latitude, 324639136);
    // An empty description element gives a present, empty description.
    EXPECT_EQ(Shown(b.description), "");
    EXPECT_EQ(tables.labels[2].f1, 1);
    EXPECT_EQ(tables.labels[2].longitude, 8388608);
    EXPECT_EQ(tables.labels[2].latitude, -8388608);
}

TEST_F(EncodeCommand, NestedFoldersComposeNamesAndTakeIndexesAtTheirFirstPlacemark)
{
    // A holds B (with C inside) before its own placemark, so A_B and A_B_C
    // come first; a folder without a name composes "A_" under A.
    std::string kml = ToolKml(Folder(
        "A", Folder("B", Placemark("b1", "1,1") + Folder("C", Placemark("c1", "2,2")) + Placemark("b2", "3,3")) +
                 Placemark("a1", "4,4") +
                 "<Folder><Placemark><name>n1</name><Point><coordinates>5,5</coordinates></Point></Placemark>"
                 "<Folder><name>D</name>" +
                 Placemark("d1", "6,6") + "</Folder></Folder>"));
    ToolRun run = Encode(kml);
    EXPECT_EQ(run.exitCode, 0);
    // A folder is announced when it is entered, before its content is looked at. That is why "A"
    // comes first here although its group is only the third to be made.
    EXPECT_EQ(run.output, "encoding A...\nencoding B...\nencoding C...\nencoding ...\nencoding D...\n");

    PoiTables tables = Tables();
    // b1 makes A_B (0), c1 makes A_B_C (1), b2 goes back to 0, a1 makes A (2), n1 makes "A_" (3)
    // and d1 makes A__D (4). The double underscore comes from the empty name between A and D: each
    // level below a named one adds its separator, even when its own name is empty.
    EXPECT_EQ(GroupNames(tables), (std::vector<std::string>{"A_B", "A_B_C", "A", "A_", "A__D"}));
    EXPECT_EQ(LabelsByGroup(tables),
              (std::vector<std::string>{"b1@0", "c1@1", "b2@0", "a1@2", "n1@3", "d1@4"}));
}

TEST_F(EncodeCommand, FoldersWithoutNamesGiveGroupsWithoutNames)
{
    // The decoder writes an empty name for a group without one.
    ToolRun run = Encode(ToolKml(Folder("", Placemark("p", "1,2,0")) +
                                 "<Folder><Folder><name>Inner</name>" + Placemark("q", "1,2,0") + "</Folder></Folder>"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "encoding ...\nencoding ...\nencoding Inner...\n");
    // "Inner" has no leading underscore: as long as the name composed so far is empty, no
    // separator is added. Compare "A_" in the test above, where the part before it is not empty.
    EXPECT_EQ(GroupNames(Tables()), (std::vector<std::string>{"<absent>", "Inner"}));
}

TEST_F(EncodeCommand, RoundTripKeepsGroupsLabelsAndTexts)
{
    // Group 1 has no labels and disappears; the labels come out ordered by group.
    const char16_t special[] = u"Fish & Chips <3> \xD83D\xDE00";
    // The first number of each label is the index of its group in the list before it. The second
    // label belongs to group 2 and the third to group 0, so the rows are not in group order and
    // the gap at group 1 has to be closed on the way back.
    MakePoiDatabase(dir.File("igo.db"), {{special}, {u"Empty"}, {nullptr}},
                    {{0, u"a & b", u"<desc>", 8388608, -8388608},
                     {2, u"\xD83D\xDE00 < \x00E9", nullptr, -76663488, 324639136},
                     {0, nullptr, u"only a description", 123456789, -987654321}});

    ToolRun decoded = RunTool({"d"}, dir.Path());
    ASSERT_EQ(decoded.exitCode, 0) << decoded.output;
    ToolRun encoded = RunTool({"e"}, dir.Path());
    ASSERT_EQ(encoded.exitCode, 0) << encoded.output;

    // Group 2 has moved up to index 1. The labels of group 0 now stand together, so labels[1] is
    // the third one inserted and labels[2] the second; the checks below follow that new order.
    PoiTables tables = Tables();
    ASSERT_EQ(tables.groups.size(), 2u);
    EXPECT_EQ(tables.groups[0].name, std::u16string(special));
    EXPECT_FALSE(tables.groups[1].name.has_value());
    ASSERT_EQ(tables.labels.size(), 3u);
    EXPECT_EQ(tables.labels[0].name, std::u16string(u"a & b"));
    EXPECT_EQ(tables.labels[0].description, std::u16string(u"<desc>"));
    EXPECT_EQ(tables.labels[0].longitude, 8388608);
    EXPECT_EQ(tables.labels[0].latitude, -8388608);
    EXPECT_FALSE(tables.labels[1].name.has_value());
    EXPECT_EQ(tables.labels[1].groupIndex, 0);
    EXPECT_EQ(tables.labels[2].name, std::u16string(u"\xD83D\xDE00 < \x00E9"));
    EXPECT_EQ(tables.labels[2].groupIndex, 1);
    // An absent description comes back empty; 38.7 keeps its float value.
    EXPECT_EQ(tables.labels[2].description, std::u16string(u""));
    EXPECT_EQ(tables.labels[2].longitude, -76663488);
    EXPECT_EQ(tables.labels[2].latitude, 324639136);
    // Other positions lose up to a millionth of a degree (8.4 units) to the
    // six decimals and half a float step to the float: 4 units at 14.7
    // degrees, 32 at 117.7.
    EXPECT_NEAR(tables.labels[1].longitude, 123456789, 9 + 4);
    EXPECT_NEAR(tables.labels[1].latitude, -987654321, 9 + 32);

    // From then on the file and the tables are a fixed point.
    std::string firstKml = ReadFileBytes(dir.File("igo.kml"));
    ASSERT_EQ(RunTool({"d"}, dir.Path()).exitCode, 0);
    std::string secondKml = ReadFileBytes(dir.File("igo.kml"));
    // This run and the next one overwrite igo.kml, so the string read above is the only copy of
    // the second file. The comparison starts with the second file because the first was made from
    // a database that still had the empty group.
    ASSERT_EQ(RunTool({"e"}, dir.Path()).exitCode, 0);
    ASSERT_EQ(RunTool({"d"}, dir.Path()).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir.File("igo.kml")), secondKml);
    EXPECT_NE(firstKml, secondKml);  // the empty group was still in the first
}

TEST_F(EncodeCommand, RoundTripKeepsLineBreaksInEveryRound)
{
    // The file's line ends are CR LF, so a stored LF is written as CR LF and
    // a stored CR as a reference; the reader turns CR LF back into LF.
    const char16_t* const texts[] = {u"a\nb", u"a\r\nb", u"a\rb", u"a\r\n\r\nb", u"x\n", u"x\r\n", u"a\n\rb"};
    // For "a\r\nb" the file holds a reference for the CR followed by CR LF for the LF; the reader
    // leaves the reference alone and turns the pair into LF, which gives CR LF again. "a\n\rb" is
    // the reverse: the CR LF pair comes first and the reference after it.
    std::vector<NewLabel> labels;
    for (const char16_t* text : texts)
        labels.push_back({0, text, text, 8388608, 8388608});
    MakePoiDatabase(dir.File("igo.db"), {{u"g\r\nh"}}, labels);

    // Each round starts from the tables the previous one wrote. A conversion that added or dropped
    // a single CR would be seen in the first round, and one that depends on what an earlier round
    // stored in a later one.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(RunTool({"d"}, dir.Path()).exitCode, 0);
        ToolRun encoded = RunTool({"e"}, dir.Path());
        ASSERT_EQ(encoded.exitCode, 0) << encoded.output;
        PoiTables tables = Tables();
        ASSERT_EQ(tables.groups.size(), 1u);
        EXPECT_EQ(tables.groups[0].name, std::u16string(u"g\r\nh"));
        ASSERT_EQ(tables.labels.size(), std::size(texts));
        for (size_t i = 0; i < std::size(texts); ++i) {
            EXPECT_EQ(tables.labels[i].name, std::u16string(texts[i])) << i;
            EXPECT_EQ(tables.labels[i].description, std::u16string(texts[i])) << i;
        }
    }
}

TEST_F(EncodeCommand, RoundTripKeepsPositionsAtTheEdgeOfTheRange)
{
    // The stored extremes decode to 256.000000, -256.000000 and 255.999994,
    // which is 256 as a float: the encoder takes them back, within 32 bits.
    struct Case {
        int32_t longitude;
        int32_t latitude;
        int32_t encodedLongitude;
        int32_t encodedLatitude;
    };
    // INT32_MAX is written as 256.000000, which is 2^31 units and is brought back to INT32_MAX.
    // INT32_MAX - 50 is written as 255.999994; the floats around it are 256 and 255.9999847, and
    // 256 is nearer, so it ends at the extreme as well. In the last row -2147483521 is written as
    // -255.999985, whose nearest float is -2147483520 units: one unit is lost.
    const Case cases[] = {
        {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN},
        {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX},
        {INT32_MAX - 50, INT32_MIN + 50, INT32_MAX, INT32_MIN},
        {2147483520, -2147483521, 2147483520, -2147483520},  // the largest float below 256
    };
    std::vector<NewLabel> labels;
    for (const Case& c : cases)
        labels.push_back({0, u"edge", nullptr, c.longitude, c.latitude});
    MakePoiDatabase(dir.File("igo.db"), {{u"Edges"}}, labels);

    // The second round begins with the encoded values of the first and expects them unchanged, so
    // positions may move once at the edge but do not drift.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ToolRun decoded = RunTool({"d"}, dir.Path());
        ASSERT_EQ(decoded.exitCode, 0) << decoded.output;
        ToolRun encoded = RunTool({"e"}, dir.Path());
        ASSERT_EQ(encoded.exitCode, 0) << encoded.output;
        // The whole output is compared, so bringing +256 back into the range must not produce a
        // message.
        EXPECT_EQ(encoded.output, "encoding Edges...\n");
        PoiTables tables = Tables();
        ASSERT_EQ(tables.labels.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(tables.labels[i].longitude, cases[i].encodedLongitude) << cases[i].longitude;
            EXPECT_EQ(tables.labels[i].latitude, cases[i].encodedLatitude) << cases[i].latitude;
        }
    }
}

TEST_F(EncodeCommand, ReadsARealWorldStyleFile)
{
    // Around the points stand things the walk has to pass over without an error: a byte order
    // mark, comments, styles, extended data and an altitudeMode before the coordinates. The
    // Document is the container here, so "My Places" is not part of any group's name.
    std::string kml =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- exported by a mapping site -->\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n"
        "<Document>\n"
        "  <name>My Places</name>\n"
        "  <Style id=\"s1\"><IconStyle><Icon><href>x.png</href></Icon></IconStyle><LabelStyle/></Style>\n"
        "  <StyleMap id=\"m1\"><Pair><key>normal</key><styleUrl>#s1</styleUrl></Pair></StyleMap>\n"
        "  <Folder>\n"
        "    <name>Caf&#233;s &amp; Bars</name>\n"
        "    <open>1</open>\n"
        "    <Placemark id=\"p1\">\n"
        "      <name><![CDATA[A <b>bold</b> caf\xC3\xA9]]></name>\n"
        "      <description><![CDATA[<p>Open 9&ndash;5</p>]]></description>\n"
        "      <styleUrl>#m1</styleUrl>\n"
        "      <ExtendedData><Data name=\"k\"><value>v</value></Data></ExtendedData>\n"
        "      <Point>\n"
        "        <altitudeMode>clampToGround</altitudeMode>\n"
        "        <coordinates>\n"
        "          -9.139,38.7,0\n"
        "        </coordinates>\n"
        "      </Point>\n"
        "    </Placemark>\n"
        "    <!-- a route is no point -->\n"
        "    <Placemark><name>Route</name><LineString><coordinates>1,2,0 3,4,0</coordinates></LineString></Placemark>\n"
        "    <Placemark><name>Nowhere</name><Point><coordinates/></Point></Placemark>\n"
        "    <Placemark><name>Self</name><description/><Point><coordinates>1,2</coordinates></Point></Placemark>\n"
        "  </Folder>\n"
        "  <Folder><name>Routes only</name>\n"
        "    <Placemark><name>Loop</name><Polygon/></Placemark>\n"
        "  </Folder>\n"
        "</Document>\n"
        "</kml>\n";
    // Skipped placemarks do not make the run fail as long as some point remains. An empty
    // coordinates element counts as having none and is skipped like the route, while a text that
    // is no number, such as "abc" in a later test, refuses the whole file.
    ToolRun run = Encode(kml);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output,
              "encoding Caf\xC3\xA9s & Bars...\n"
              "Skipping placemark \"Route\" in folder \"Caf\xC3\xA9s & Bars\": no point coordinates\n"
              "Skipping placemark \"Nowhere\" in folder \"Caf\xC3\xA9s & Bars\": no point coordinates\n"
              "encoding Routes only...\n"
              "Skipping placemark \"Loop\" in folder \"Routes only\": no point coordinates\n");

    PoiTables tables = Tables();
    // A folder whose placemarks were all skipped makes no group.
    EXPECT_EQ(GroupNames(tables), (std::vector<std::string>{"Caf\xC3\xA9s & Bars"}));
    ASSERT_EQ(tables.labels.size(), 2u);
    EXPECT_EQ(Shown(tables.labels[0].name), "A <b>bold</b> caf\xC3\xA9");
    // References are not expanded inside a CDATA section, so "&ndash;" and the tags are stored as
    // written. Outside of one, "&#233;" and "&amp;" in the folder's name are resolved.
    EXPECT_EQ(Shown(tables.labels[0].description), "<p>Open 9&ndash;5</p>");
    EXPECT_EQ(tables.labels[0].longitude, -76663488);
    EXPECT_EQ(tables.labels[0].latitude, 324639136);
    EXPECT_EQ(Shown(tables.labels[1].name), "Self");
    EXPECT_EQ(Shown(tables.labels[1].description), "");
    EXPECT_EQ(tables.labels[1].latitude, 2 * 8388608);
}

TEST_F(EncodeCommand, PlacemarksDirectlyInTheContainerFormOneGroupInDocumentOrder)
{
    // The container's group is made at its first placemark, between the
    // folders' groups; folders still compose their names without it.
    std::string kml = "<kml><Document><name>Trip</name>" + Placemark("p1", "1,1") +
                      "<Folder><name>F</name>" + Placemark("f1", "2,2") + "</Folder>" + Placemark("p2", "3,3") +
                      "</Document></kml>";
    ToolRun run = Encode(kml);
    EXPECT_EQ(run.exitCode, 0);
    // The container is not announced, even though it has placemarks of its own and gets a group.
    EXPECT_EQ(run.output, "encoding F...\n");
    PoiTables tables = Tables();
    EXPECT_EQ(GroupNames(tables), (std::vector<std::string>{"Trip", "F"}));
    EXPECT_EQ(LabelsByGroup(tables), (std::vector<std::string>{"p1@0", "f1@1", "p2@0"}));

    // Without a Document or Folder the root is the container; without a name
    // its group has none. Elements before the container are passed over.
    run = Encode("<kml><NetworkLinkControl/>" + Placemark("r1", "4,4") + "</kml>");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    tables = Tables();
    EXPECT_EQ(GroupNames(tables), (std::vector<std::string>{"<absent>"}));
    EXPECT_EQ(LabelsByGroup(tables), (std::vector<std::string>{"r1@0"}));

    // With a Folder as the container its own name becomes the group's name. Each Encode in this
    // test replaces the rows of the one before, so nothing of "Trip" or r1 may remain.
    run = Encode("<kml><Schema/><Folder><name>Top</name>" + Placemark("t1", "5,5") + "</Folder></kml>");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(GroupNames(Tables()), (std::vector<std::string>{"Top"}));
}

TEST_F(EncodeCommand, WalksADocumentInsideAFolderLikeAFolder)
{
    std::string kml = ToolKml(Folder("Outer", "<Document><name>Inner</name>" + Placemark("i1", "1,1") +
                                                  "</Document>" + Placemark("o1", "2,2")));
    ToolRun run = Encode(kml);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "encoding Outer...\nencoding Inner...\n");
    PoiTables tables = Tables();
    // The inner Document adds its name to the path just as a folder would, and it comes first
    // because its placemark stands before o1.
    EXPECT_EQ(GroupNames(tables), (std::vector<std::string>{"Outer_Inner", "Outer"}));
    EXPECT_EQ(LabelsByGroup(tables), (std::vector<std::string>{"i1@0", "o1@1"}));
}

// Placemarks that all lack a point are an error and keep the old tables. A file with no placemarks
// at all is a valid request to empty them, as
// AFileWithoutPlacemarksEmptiesBothTablesAndKeepsTheTracks shows; the two cases must stay
// distinct.
TEST_F(EncodeCommand, RefusesAFileWhosePlacemarksAreAllSkipped)
{
    std::string before = PrepareDatabase();
    std::string kml = "<kml><Document><name>Hikes</name>"
                      "<Placemark><name>Ridge</name><LineString><coordinates>1,2 3,4</coordinates></LineString>"
                      "</Placemark></Document></kml>";
    ToolRun run = Encode(kml);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output,
              "Skipping placemark \"Ridge\" in folder \"Hikes\": no point coordinates\n"
              "No points to encode in igo.kml; igo.db was not changed\n");
    ExpectDatabaseUnchanged(before);
}

// A name from the file cannot send escape sequences to the terminal or break
// a message's line: control bytes other than tab, and DEL, show as \xHH.
TEST_F(EncodeCommand, MessagesShowControlBytesOfNamesAsHex)
{
    struct Case {
        std::string kml;
        int exitCode;
        std::string output;
    };
    const std::string good = Placemark("ok", "1,2,0");
    // In the second case CR LF and the lone CR both show as \x0A because the XML reader has
    // already made each of them an LF. The tab is printed as it is. Coordinates are quoted only up
    // to the control byte, hence "x" for "x\x1By", whereas names are quoted in full with the
    // escapes.
    const Case cases[] = {
        {ToolKml(Folder("Esc\x1B[2J", good)), 0, "encoding Esc\\x1B[2J...\n"},
        {ToolKml(Folder("two\r\nlines\rthree\x7F", good)), 0, "encoding two\\x0Alines\\x0Athree\\x7F...\n"},
        {ToolKml(Folder("F\x07", Placemark("line\x08\tx", "") + good)), 0,
         "encoding F\\x07...\nSkipping placemark \"line\\x08\tx\" in folder \"F\\x07\": no point coordinates\n"},
        {ToolKml(Folder("F", Placemark("p\x1B]0;title\x07", "x\x1By"))), 1,
         "encoding F...\nBad coordinates \"x\" in placemark \"p\\x1B]0;title\\x07\" in folder \"F\"; igo.db was not "
         "changed\n"},
        {ToolKml(Folder("F", Placemark(std::string(300, 'n') + "\x1B", "1,2,0", std::string(300, 'd')))), 0,
         "encoding F...\nPlacemark name cut to 254 UTF-16 units: \"" + std::string(300, 'n') +
             "\\x1B\" in folder \"F\"\nDescription cut to 254 UTF-16 units: placemark \"" + std::string(300, 'n') +
             "\\x1B\" in folder \"F\"\n"},
    };
    for (const Case& c : cases) {
        ToolRun run = Encode(c.kml);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.output;
        EXPECT_EQ(run.output, c.output);
    }
}

TEST_F(EncodeCommand, AFileWithoutPlacemarksEmptiesBothTablesAndKeepsTheTracks)
{
    PrepareDatabase();
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("igo.db").c_str(), &connection), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(connection,
                           "CREATE TABLE TRACKS_V1( ID INTEGER NOT NULL, F1 INTEGER, F2 INTEGER, HDR BLOB, DATA BLOB, "
                           "CONSTRAINT TRACKS_V1_PK PRIMARY KEY (ID) ); INSERT INTO TRACKS_V1 (F1) VALUES (7);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the tool runs, so that this connection cannot hold a lock on the database.
    sqlite3_close(connection);

    // Three ways to have no placemarks: an empty container, a container with an empty folder, and
    // a root without any container. Unlike "<kml>text only</kml>", which is refused elsewhere, the
    // last one has at least an element inside the root.
    for (const std::string& kml : {ToolKml(""), ToolKml(Folder("Unnamed", "")), std::string("<kml><x/></kml>")}) {
        ToolRun run = Encode(kml);
        EXPECT_EQ(run.exitCode, 0) << kml;
        PoiTables tables = Tables();
        EXPECT_TRUE(tables.groupTableExists);
        EXPECT_TRUE(tables.labelTableExists);
        EXPECT_TRUE(tables.groups.empty());
        EXPECT_TRUE(tables.labels.empty());
    }
    ASSERT_EQ(sqlite3_open(dir.File("igo.db").c_str(), &connection), SQLITE_OK);
    char** result = nullptr;
    int rows = 0, columns = 0;
    sqlite3_get_table(connection, "select F1 from TRACKS_V1", &result, &rows, &columns, nullptr);
    ASSERT_EQ(rows, 1);
    // sqlite3_get_table puts the column names before the rows. With one column, result[0] is "F1"
    // and result[1] the value of the first row.
    EXPECT_STREQ(result[1], "7");
    sqlite3_free_table(result);
    sqlite3_close(connection);
}

TEST_F(EncodeCommand, PrintsAProgressLineEveryThousandLabels)
{
    struct Case {
        int labels;
        std::string progress;
    };
    // A line appears at a full thousand only if more labels follow, so 1000 labels print none and
    // 1001 print one.
    const Case cases[] = {
        {1000, ""},
        {1001, "SerializePoi(1000/1001)\n"},
        {2500, "SerializePoi(1000/2500)\nSerializePoi(2000/2500)\n"},
    };
    for (const Case& c : cases) {
        std::string placemarks;
        // The remainder keeps the longitude between 0.5 and 179.5, well inside the range. Both .5
        // and .25 are exact in binary, so the latitude can be checked without a tolerance: -45.25
        // * 8388608 = -379584512.
        for (int i = 0; i < c.labels; ++i)
            placemarks += Placemark("p" + std::to_string(i), std::to_string(i % 180) + ".5,-45.25,0");
        ToolRun run = Encode(ToolKml(Folder("Many", placemarks)));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, "encoding Many...\n" + c.progress);
        PoiTables tables = Tables();
        ASSERT_EQ(tables.labels.size(), static_cast<size_t>(c.labels));
        EXPECT_EQ(Shown(tables.labels.back().name), "p" + std::to_string(c.labels - 1));
        EXPECT_EQ(tables.labels.back().latitude, -45 * 8388608 - 8388608 / 4);
    }
}

TEST_F(EncodeCommand, CutsLongTextsWithAWarning)
{
    const std::string x300(300, 'x');
    const std::string x254(254, 'x');
    // 253 units and a surrogate pair: a cut at 254 would keep half the pair.
    const std::string pairAtTheCut = std::string(253, 'y') + "\xED\xA0\xBD\xED\xB8\x80";
    // The last six bytes of pairAtTheCut encode each half of the surrogate pair as a sequence of
    // three bytes. The name thus has 253 + 2 = 255 units, one too many, and leaving out the whole
    // pair gives the 253 units checked below.
    std::string kml = ToolKml(Folder(x300, Placemark(x300, "1,2", x300) + Placemark(pairAtTheCut, "1,2")));
    ToolRun run = Encode(kml);
    EXPECT_EQ(run.exitCode, 0);
    // The "encoding" line shows the folder's name uncut, but later messages show it cut, as it is
    // stored. The placemark's name stays whole in its messages, also in the one about the
    // description.
    EXPECT_EQ(run.output, "encoding " + x300 + "...\n" +
                              "Folder name cut to 254 UTF-16 units: \"" + x254 + "\"\n" +
                              "Placemark name cut to 254 UTF-16 units: \"" + x300 + "\" in folder \"" + x254 + "\"\n" +
                              "Description cut to 254 UTF-16 units: placemark \"" + x300 + "\" in folder \"" + x254 +
                              "\"\n" + "Placemark name cut to 254 UTF-16 units: \"" + pairAtTheCut +
                              "\" in folder \"" + x254 + "\"\n");
    PoiTables tables = Tables();
    EXPECT_EQ(Shown(tables.groups[0].name), x254);
    EXPECT_EQ(Shown(tables.labels[0].name), x254);
    EXPECT_EQ(Shown(tables.labels[0].description), x254);
    EXPECT_EQ(tables.labels[1].name, std::u16string(253, u'y'));

    // 254 units are stored whole, without a warning.
    run = Encode(ToolKml(Folder(x254, Placemark(x254, "1,2", x254))));
    EXPECT_EQ(run.output, "encoding " + x254 + "...\n");
    EXPECT_EQ(Shown(Tables().labels[0].description), x254);
}

TEST_F(EncodeCommand, FindsTheKmlFileWhateverItsLetterCase)
{
    // Written directly because Encode would create igo.kml in lower case.
    WriteFileBytes(dir.File("iGO.KML"), ToolKml(Folder("G", Placemark("p", "1,2,0"))));
    ToolRun run = RunTool({"e"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(GroupNames(Tables()), (std::vector<std::string>{"G"}));
}

TEST_F(EncodeCommand, AMissingOrUnreadableFileLeavesTheDatabaseUnchanged)
{
    std::string before = PrepareDatabase();
    std::remove(dir.File("igo.kml").c_str());
    ToolRun run = RunTool({"e"}, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    // The text is compared exactly: this message ends without a line break, while the one for an
    // unreadable file has one.
    EXPECT_EQ(run.output, "Unable to open igo.kml");
    ExpectDatabaseUnchanged(before);

    // A directory of that name opens, but has nothing to read.
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("igo.kml")));
    run = RunTool({"e"}, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "Unable to read igo.kml\n");
    ExpectDatabaseUnchanged(before);
}

TEST_F(EncodeCommand, RefusedContentLeavesTheDatabaseUnchanged)
{
    struct Case {
        std::string kml;
        std::string output;
    };
    // 300 elements are opened and none is closed. The expected message is about depth, so the
    // limit has to be met before the missing end of the text is noticed.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<f>";
    // The texts with a NUL byte need their length given, 29 and 12, since a string made from a
    // plain literal would end at the NUL. A syntax error is reported without any "encoding" line,
    // so the whole text is parsed before the first folder is walked. A bad position is found
    // during the walk, and its message names the composed path, "A_B", where the progress line has
    // just "B".
    const Case cases[] = {
        {"", "Parser error: < missing\n"},
        {"<?xml version=\"1.0\"?>", "Parser error: < missing\n"},
        {"<kml><Folder></Folder", "Parser error: > missing\n"},
        {"</kml>", "Parser error: </ unexpected\n"},
        {"<kml><Folder></Document></kml>", "Parser error: Node close tag mismatch\n"},
        {"<kml><name>a<b>c</name></kml>", "Parser error: Node close tag mismatch\n"},
        {"<kml><name>a<b/><![CDATA[c</name></kml>", "Parser error: < missing\n"},
        {deep, "Parser error: Nesting too deep\n"},
        // A name with a bare "<", as the front end writes it unescaped.
        {ToolKml(Folder("A<B", "")), "Parser error: Node close tag mismatch\n"},
        {std::string("<kml>\0<Folder></Folder></kml>", 29), "Parser error: NUL byte at offset 5\n"},
        {std::string("<kml></kml>\0", 12), "Parser error: NUL byte at offset 11\n"},
        {"<kml>text only</kml>", "Parser error: no KML content\n"},
        {ToolKml(Folder("Bars", Placemark("Joe's", "abc"))),
         "encoding Bars...\nBad coordinates \"abc\" in placemark \"Joe's\" in folder \"Bars\"; igo.db was not changed\n"},
        {ToolKml(Folder("Bars", Placemark("ok", "1,2") + Placemark("Gap", "1 ,2"))),
         "encoding Bars...\nBad coordinates \"1 ,2\" in placemark \"Gap\" in folder \"Bars\"; igo.db was not changed\n"},
        {ToolKml(Folder("A", Folder("B", Placemark("", "1,")))),
         "encoding A...\nencoding B...\nBad coordinates \"1,\" in placemark \"\" in folder \"A_B\"; igo.db was not "
         "changed\n"},
        {"<kml><Document>" + Placemark("Far", "256.0001,0,0\n   more") + "</Document></kml>",
         "Coordinates out of range \"256.0001,0,0\" in placemark \"Far\" in folder \"\"; igo.db was not changed\n"},
        {ToolKml(Folder("S", Placemark("South", "0,-256.5"))),
         "encoding S...\nCoordinates out of range \"0,-256.5\" in placemark \"South\" in folder \"S\"; igo.db was not "
         "changed\n"},
        {ToolKml(Folder("N", Placemark("Nan", "nan,1"))),
         "encoding N...\nCoordinates out of range \"nan,1\" in placemark \"Nan\" in folder \"N\"; igo.db was not "
         "changed\n"},
    };
    // One reference serves the whole loop: no case may change the database, so a change made by
    // one would also fail the cases after it.
    std::string before = PrepareDatabase();
    for (const Case& c : cases) {
        ToolRun run = Encode(c.kml);
        EXPECT_EQ(run.exitCode, 1) << c.output;
        EXPECT_EQ(run.output, c.output);
        ExpectDatabaseUnchanged(before);
    }
}

TEST_F(EncodeCommand, ALockHeldByAnotherConnectionFailsWithoutChangingTheDatabase)
{
    std::string before = PrepareDatabase();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("igo.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything. Others can still
    // read the database, but the tool's attempt to write gets SQLITE_BUSY, which is code 5.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    ToolRun run = Encode(ToolKml(Folder("New", Placemark("n", "1,2"))));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "encoding New...\nDatabase error: database is locked (code 5); igo.db was not changed\n");

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ExpectDatabaseUnchanged(before);
    EXPECT_EQ(GroupNames(Tables()), (std::vector<std::string>{"Old"}));
}

TEST_F(EncodeCommand, AFailureAfterTheDropRollsBackToTheOldTables)
{
    // An index that takes the label table's name lets the group table be
    // dropped before the label table's place is found taken.
    std::string kmlBefore = ToolKml(Folder("Old", Placemark("One", "1,2,0")));
    ASSERT_EQ(Encode(kmlBefore).exitCode, 0);
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("igo.db").c_str(), &connection), SQLITE_OK);
    // Tables and indexes share one set of names in SQLite, so the label table has to go before an
    // index can take its name. The group table keeps its row "Old".
    ASSERT_EQ(sqlite3_exec(connection,
                           "DROP TABLE WPOILABEL_V1; CREATE TABLE other (x); CREATE INDEX WPOILABEL_V1 ON other (x);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(connection);
    // The reference is taken after the manipulation above; bytes from before it would differ in
    // any case.
    std::string before = ReadFileBytes(dir.File("igo.db"));

    ToolRun run = Encode(ToolKml(Folder("New", Placemark("n", "1,2"))));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output,
              "encoding New...\nDatabase error: WPOILABEL_V1 in igo.db is an index, not a table; igo.db was not "
              "changed\n");
    ExpectDatabaseUnchanged(before);
    EXPECT_EQ(GroupNames(Tables()), (std::vector<std::string>{"Old"}));
}

TEST_F(EncodeCommand, AWriteFailureAtTheFileSizeLimitRollsBack)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file-size limit";
#endif
    std::string before = PrepareDatabase();
    // The limit set below is 64 * 512 = 32768 bytes. The database has to start under it, so that
    // it is the growth that fails.
    ASSERT_LT(before.size(), 32768u);
    // The descriptions alone have 29 characters each, 87000 for 3000 labels, which passes the
    // limit even at one byte a character.
    std::string placemarks;
    for (int i = 0; i < 3000; ++i)
        placemarks += Placemark("label number " + std::to_string(i), "1.5,2.5,0", "a description that takes room");
    WriteFileBytes(dir.File("igo.kml"), ToolKml(Folder("Big", placemarks)));

    // 64 blocks of 512 bytes; the signal is ignored, so writes fail instead.
    ToolRun run = RunProgram("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 64 && exec \"$0\" e", ToolPath()}, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    // Where the write fails depends on the library's cache; the message is one line.
    EXPECT_EQ(run.output.rfind("encoding Big...\n", 0), 0u) << run.output;
    size_t error = run.output.find("Database error: ");
    ASSERT_NE(error, std::string::npos) << run.output;
    // The first line break after the start of the error has to be the last character of the
    // output, so nothing may be printed after it.
    EXPECT_EQ(run.output.find('\n', error), run.output.size() - 1) << run.output;
    EXPECT_EQ(run.output.substr(run.output.size() - 25), "; igo.db was not changed\n");
    ExpectDatabaseUnchanged(before);
}

}  // namespace
