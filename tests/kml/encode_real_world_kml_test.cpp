// The built lumtra's encode on KML as other programs write it: namespace
// prefixes, points in MultiGeometries, and files whose points cannot be had
// (only a NetworkLink, points outside placemarks), which must never empty
// the database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encode_poi_tables.h"
#include "file_bytes.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

// A placemark with a name and the given geometry, every element with prefix.
std::string Placemark(const std::string& prefix, const std::string& name, const std::string& geometry)
{
    // The geometry is inserted as it stands, so its elements can carry another prefix than the
    // placemark around them. Nothing is escaped, so names must already be valid XML text.
    return "<" + prefix + "Placemark><" + prefix + "name>" + name + "</" + prefix + "name>" + geometry + "</" +
           prefix + "Placemark>";
}

std::string Point(const std::string& prefix, const std::string& coordinates)
{
    // The coordinates are not checked, which lets a case pass a bad value such as "x,1". The
    // prefix includes its colon and may hold several, as in "a:b:".
    return "<" + prefix + "Point><" + prefix + "coordinates>" + coordinates + "</" + prefix + "coordinates></" +
           prefix + "Point>";
}

// One input file with everything the command must print and leave behind for it. The output is
// compared as a whole, so an extra or missing line fails the case.
struct Case {
    const char* what;
    std::string kml;
    std::string output;
    // A refused file exits with 1 and leaves igo.db byte for byte as it was;
    // the others exit with 0 and leave these groups and labels.
    bool refused;
    // Group names in row order, as ShownGroups gives them; a group without a name is written
    // "<absent>". Refused cases leave this and the labels empty, and the test does not look at
    // them.
    std::vector<std::string> groups;
    // The number after "@" is the zero-based place of the label's group in the list above: "p2@1
    // 3,4" belongs to the second group, "Doc" in the first case.
    std::vector<std::string> labels;
};

// The content igo.db holds before each case runs. Its names appear in no expected list, so a row
// that survives a successful second run shows up as a difference.
const std::string kOldGroup = "<Folder><name>iGO POI</name><Folder><name>Old</name>" +
                              Placemark("", "One", Point("", "1,2,0")) + "</Folder></Folder>";

// The two-byte character takes bytes 200 and 201, right across the 200-byte limit. Cutting at 200
// would leave half of it, so the expected message stops after the 199 letters before it.
const std::string kLongHref = std::string(199, 'a') + "\xC3\xA9" + std::string(100, 'b');

const char kLinkOnly[] =
    "No points to encode in igo.kml: it only links to \"%s\"; download that file as igo.kml; igo.db was not "
    "changed\n";

// Gives the full expected line for a link. The href is the decoded text, so a case with "&amp;" in
// its KML passes "&" here, and an absent href is passed as an empty string.
std::string LinkOnlyMessage(const std::string& href)
{
    std::string message = kLinkOnly;
    // The placeholder must stay in kLinkOnly: without it find returns npos and replace throws. The
    // href is inserted literally, so percent signs in it have no special meaning.
    message.replace(message.find("%s"), 2, href);
    return message;
}

// Expected both with and without a NetworkLink in the file: points outside placemarks take
// precedence over the message about links.
const char kPointsOutside[] =
    "No placemarks to encode in igo.kml (points outside any Placemark); igo.db was not changed\n";

std::vector<Case> Cases()
{
    // Has coordinates of its own but is no Point. Taking the first coordinates element of any kind
    // would give 0,0 here instead of the Point's 10,20.
    const std::string polygon =
        "<Polygon><outerBoundaryIs><LinearRing><coordinates>0,0 5,0 5,5 0,0</coordinates></LinearRing>"
        "</outerBoundaryIs></Polygon>";
    // Serves the same purpose as the polygon, and on its own makes a placemark that has
    // coordinates but still counts as having no point.
    const std::string line = "<LineString><coordinates>1,1 2,2</coordinates></LineString>";
    // The expected values also fix how groups are formed. A nested folder's group name is joined
    // to its parent's, as in "A_B", while the outer Document "Mix" adds nothing to it. Placemarks
    // directly in a Document form a group with the Document's name, and those directly under the
    // root form one without a name. Folders without usable placemarks produce no group. What
    // separates the last cases is whether the file shows signs of points that could not be read:
    // if so it is refused, otherwise an empty file is accepted and empties both tables.
    return {
        {"kml: on every element",
         "<kml:kml xmlns:kml=\"http://www.opengis.net/kml/2.2\"><kml:Document><kml:name>Doc</kml:name>"
         "<kml:Folder><kml:name>F</kml:name>"
         "<kml:Placemark><kml:name>p1</kml:name><kml:description>d1</kml:description>" +
             Point("kml:", "1,2,0") + "</kml:Placemark></kml:Folder>" + Placemark("kml:", "p2", Point("kml:", "3,4")) +
             "</kml:Document></kml:kml>",
         "encoding F...\n", false, {"F", "Doc"}, {"p1@0 1,2 [d1]", "p2@1 3,4"}},
        {"ns2: on some elements",
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:ns2=\"http://www.google.com/kml/ext/2.2\">"
         "<Document><ns2:Folder><name>layer</name>" +
             Placemark("ns2:", "a", Point("", "5,6")) + Placemark("", "b", Point("ns2:", "7,8")) +
             "</ns2:Folder></Document></kml>",
         "encoding layer...\n", false, {"layer"}, {"a@0 5,6", "b@0 7,8"}},
        {"prefixed and unprefixed mixed, folders of both kinds nested",
         "<kml><Document><name>Mix</name><kml:Folder><name>A</name>"
         "<Placemark><kml:name>a1</kml:name><Point><kml:coordinates>1,1</kml:coordinates></Point></Placemark>"
         "<kml:Document><kml:name>B</kml:name>" +
             Placemark("", "b1", Point("kml:", "2,2")) + "</kml:Document></kml:Folder></Document></kml>",
         "encoding A...\nencoding B...\n", false, {"A", "A_B"}, {"a1@0 1,1", "b1@1 2,2"}},
        {"a prefixed root holding a placemark; the local name follows the last colon",
         "<kml:kml>" + Placemark("kml:", "only", Point("a:b:", "9,10")) + "</kml:kml>", "", false, {"<absent>"},
         {"only@0 9,10"}},
        {"an extension element is no point",
         "<kml><Document><name>Trip</name>" + Placemark("", "walk", "<gx:Track><gx:coord>1 2 0</gx:coord></gx:Track>") +
             Placemark("", "stop", Point("", "3,4")) + "</Document></kml>",
         "Skipping placemark \"walk\" in folder \"Trip\": no point coordinates\n", false, {"Trip"}, {"stop@0 3,4"}},
        {"MultiGeometry: a Point beside the Polygon it labels, the first Point taken",
         "<kml><Document><name>States</name>" +
             Placemark("", "Capital", "<MultiGeometry>" + polygon + Point("", "10,20") + Point("", "11,21") +
                                          "</MultiGeometry>") +
             "</Document></kml>",
         "", false, {"States"}, {"Capital@0 10,20"}},
        {"MultiGeometry: nested ones searched in document order",
         "<kml><Document><name>N</name>" +
             Placemark("kml:", "deep",
                       "<kml:MultiGeometry>" + line + "<kml:MultiGeometry>" + polygon + "<MultiGeometry>" +
                           Point("kml:", "30,40") + "</MultiGeometry></kml:MultiGeometry>" + Point("", "31,41") +
                           "</kml:MultiGeometry>") +
             "</Document></kml>",
         "", false, {"N"}, {"deep@0 30,40"}},
        {"MultiGeometry: Points without coordinates passed over",
         "<kml><Document><name>E</name>" +
             Placemark("", "third", "<MultiGeometry><Point/><Point><coordinates></coordinates></Point>" +
                                        Point("", "50,60") + "</MultiGeometry>") +
             "</Document></kml>",
         "", false, {"E"}, {"third@0 50,60"}},
        {"MultiGeometry: a Point child beside it wins, even after it",
         "<kml><Document><name>W</name>" +
             Placemark("", "both", "<MultiGeometry>" + Point("", "1,1") + "</MultiGeometry>" + Point("", "2,2")) +
             "</Document></kml>",
         "", false, {"W"}, {"both@0 2,2"}},
        {"MultiGeometry: an empty Point child beside it skips the placemark",
         "<kml><Document><name>V</name>" +
             Placemark("", "empty", "<Point/><MultiGeometry>" + Point("", "1,1") + "</MultiGeometry>") +
             Placemark("", "kept", Point("", "4,4")) + "</Document></kml>",
         "Skipping placemark \"empty\" in folder \"V\": no point coordinates\n", false, {"V"}, {"kept@0 4,4"}},
        {"MultiGeometry of lines only is skipped",
         "<kml><Document><name>R</name>" +
             Placemark("", "Roads", "<MultiGeometry>" + line + "<MultiGeometry>" + line +
                                        "</MultiGeometry></MultiGeometry>") +
             Placemark("", "Town", Point("", "5,5")) + "</Document></kml>",
         "Skipping placemark \"Roads\" in folder \"R\": no point coordinates\n", false, {"R"}, {"Town@0 5,5"}},
        {"MultiGeometry of lines only, and nothing else: refused as before",
         "<kml><Document><name>R</name>" + Placemark("", "Roads", "<MultiGeometry>" + line + "</MultiGeometry>") +
             "</Document></kml>",
         "Skipping placemark \"Roads\" in folder \"R\": no point coordinates\n"
         "No points to encode in igo.kml; igo.db was not changed\n",
         true, {}, {}},
        {"MultiGeometry: a bad Point stops the command like any other",
         "<kml><Document><name>B</name>" +
             Placemark("", "bad", "<MultiGeometry>" + Point("", "x,1") + Point("", "1,1") + "</MultiGeometry>") +
             "</Document></kml>",
         "Bad coordinates \"x,1\" in placemark \"bad\" in folder \"B\"; igo.db was not changed\n", true, {}, {}},
        {"only a NetworkLink",
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><name>My map</name><NetworkLink><name>My map</name>"
         "<Link><href>https://maps.example.com/d/kml?mid=1AbC&amp;forcekml=1</href></Link></NetworkLink>"
         "</Document></kml>",
         LinkOnlyMessage("https://maps.example.com/d/kml?mid=1AbC&forcekml=1"), true, {}, {}},
        {"a prefixed NetworkLink of KML 2.0 with a Url, white space around the href, in a folder",
         "<kml:kml><kml:Folder><kml:name>F</kml:name><kml:NetworkLink><kml:Url><kml:href>\n  http://example.org/a.kml"
         "\n</kml:href></kml:Url></kml:NetworkLink></kml:Folder></kml:kml>",
         LinkOnlyMessage("http://example.org/a.kml"), true, {}, {}},
        {"the first href of the links, at most 200 bytes, not splitting a character",
         "<kml><Document><NetworkLink><name>none</name></NetworkLink><NetworkLink><Link><href>" + kLongHref +
             "</href></Link></NetworkLink><NetworkLink><Link><href>later</href></Link></NetworkLink></Document></kml>",
         LinkOnlyMessage(std::string(199, 'a')), true, {}, {}},
        {"a NetworkLink without an href", "<kml><NetworkLink/></kml>", LinkOnlyMessage(""), true, {}, {}},
        {"Points in elements of another name",
         "<kml><Document><name>Old style</name><Folder><name>F</name><Station><name>s</name>" + Point("", "1,2") +
             "</Station></Folder></Document></kml>",
         kPointsOutside, true, {}, {}},
        {"Points outside placemarks beside a NetworkLink",
         "<kml><Document><NetworkLink><Link><href>x.kml</href></Link></NetworkLink>" + Point("kml:", "1,2") +
             "</Document></kml>",
         kPointsOutside, true, {}, {}},
        {"an empty Document still empties the tables", "<kml><Document><name>Empty</name></Document></kml>", "", false,
         {}, {}},
        {"prefixed folders without placemarks, with a line outside any, still empty the tables",
         "<kml:kml><kml:Document><kml:Folder><kml:name>F</kml:name>" + line +
             "</kml:Folder></kml:Document></kml:kml>",
         "encoding F...\n", false, {}, {}},
    };
}

// Runs the command twice per case in a fresh directory: first on a known good file to fill igo.db,
// then on the case's file. The second run must either replace the content or leave the file
// untouched.
TEST(EncodeRealWorldKml, ReadsPrefixedNamesAndMultiGeometriesAndNeverEmptiesTheDatabaseByMistake)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFileBytes(dir.File("igo.kml"), kOldGroup);
        // Without a filled database the later comparisons would prove nothing, so a failure here
        // ends the whole test, including the remaining cases.
        ASSERT_EQ(RunTool({"e"}, dir.Path()).exitCode, 0);
        // Taken after the first run and before igo.kml is overwritten, so it holds exactly what a
        // refused run must preserve.
        std::string before = ReadFileBytes(dir.File("igo.db"));

        WriteFileBytes(dir.File("igo.kml"), c.kml);
        ToolRun run = RunTool({"e"}, dir.Path());
        EXPECT_EQ(run.output, c.output);
        if (c.refused) {
            EXPECT_EQ(run.exitCode, 1);
            // Comparing bytes is stricter than comparing rows: it also catches a run that emptied
            // the tables and wrote the same rows back.
            EXPECT_EQ(ReadFileBytes(dir.File("igo.db")), before);
            // SQLite keeps its rollback journal under this name during a write transaction. One
            // left behind would mean that a transaction was started and not finished.
            EXPECT_FALSE(FileExists(dir.File("igo.db-journal")));
            continue;
        }
        EXPECT_EQ(run.exitCode, 0);
        PoiTables tables = ReadPoiTables(dir.File("igo.db"));
        // Needed for the cases that expect no rows, because a dropped table would also read back
        // as an empty list and pass the two comparisons below.
        EXPECT_TRUE(tables.groupTableExists && tables.labelTableExists);
        // Compares count and order as well as names. The order matters because labels refer to
        // their groups by position.
        EXPECT_EQ(ShownGroups(tables), c.groups);
        EXPECT_EQ(ShownLabels(tables), c.labels);
    }
}

}  // namespace
