// The built lumtra's encode on the shapes of KML that other programs write
// (map sites' exports, desktop globes, GIS exports, phone apps) and on the
// wrong file in igo.kml's place: every well-formed KML file is read whole,
// and anything else is refused with igo.db left byte for byte as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "encode_poi_tables.h"
#include "file_bytes.h"
#include "kmz_bytes.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

// The arguments are inserted as they are, which lets the shapes put inline tags, CDATA sections,
// entity references or bytes of another encoding into a name.
std::string Placemark(const std::string& name, const std::string& coordinates, const std::string& more = "")
{
    return "<Placemark><name>" + name + "</name>" + more + "<Point><coordinates>" + coordinates +
           "</coordinates></Point></Placemark>";
}

// One file and what the tool must do with it. For a refused shape groups and labels stay empty and
// are not looked at.
struct Shape {
    const char* what;
    std::string file;  // the bytes of igo.kml
    // The whole of what the tool prints, compared exactly; an empty string means that it must
    // print nothing.
    std::string output;
    // A refused file exits with 1 and leaves igo.db byte for byte as it was;
    // the others exit with 0 and leave these groups and labels.
    bool refused;
    // In the order of their indexes, which the labels refer to.
    std::vector<std::string> groups;
    // Written as name@group longitude,latitude, then the description in brackets if there is one.
    // Coordinates show their whole degrees, cut toward zero: -8.9,38.5 is expected as -8,38.
    std::vector<std::string> labels;
    // The name the file is written under; there is no igo.kml beside an
    // igo.kmz.
    const char* fileName = "igo.kml";
};

// Encoded first for each shape, so that a refusal has an igo.db to leave alone. No shape expects a
// label named One, so an accepted file that failed to replace the old records would be noticed.
const std::string kOldDatabaseKml =
    "<kml><Folder><name>iGO POI</name><Folder><name>Old</name>" + Placemark("One", "1,2,0") + "</Folder></Folder></kml>";

// A container gets its group at its first own placemark, and none without one, as "Empty" and "iGO
// POI" show. With placemarks beside folders under the root, f makes F group 0, r1 makes Root group
// 1, g makes G group 2, and r2 goes back to group 1. The "encoding" line is expected for a folder
// inside another container under the root, and not for one directly under the root.
std::vector<Shape> RootAndContainerShapes()
{
    // Inline tags stay in a text as written, including the &amp; inside an attribute, while white
    // space around the text goes. The split CDATA case reads "]]" from the first section and ">"
    // from the second, so x, both pieces and y give "x]]>y". A processing instruction vanishes
    // from the text: p and q join as "pq".
    return {
        {"a GPX file",
         "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"x\"><wpt lat=\"1\" lon=\"2\"><name>w</name></wpt>"
         "</gpx>",
         "Not a KML file: its root element is <gpx>; igo.db was not changed\n", true, {}, {}},
        {"an XHTML error page",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
         "<head><title>404</title></head><body><p>Not found</p></body></html>",
         "Not a KML file: its root element is <html>; igo.db was not changed\n", true, {}, {}},
        {"an OpenStreetMap export, a root of another prefix, a root without children",
         "<osm version=\"0.6\"><node id=\"1\" lat=\"1\" lon=\"2\"/></osm>",
         "Not a KML file: its root element is <osm>; igo.db was not changed\n", true, {}, {}},
        {"a prefixed root of another kind", "<x:gpx xmlns:x=\"g\"/>",
         "Not a KML file: its root element is <x:gpx>; igo.db was not changed\n", true, {}, {}},
        {"a root name with a control character is shown escaped", "<a\x1b[2J/>",
         "Not a KML file: its root element is <a\\x1B[2J>; igo.db was not changed\n", true, {}, {}},
        {"two Documents",
         "<kml><Document><name>D1</name>" + Placemark("a", "1,1") + "</Document><Document><name>D2</name>" +
             Placemark("b", "2,2") + "<Folder><name>F</name>" + Placemark("c", "3,3") + "</Folder></Document></kml>",
         "encoding F...\n", false, {"D1", "D2", "F"}, {"a@0 1,1", "b@1 2,2", "c@2 3,3"}},
        {"a Folder after an empty Document",
         "<kml><Document><name>Empty</name></Document><Folder><name>Real</name><Folder><name>Pts</name>" +
             Placemark("p", "4,4") + "</Folder></Folder></kml>",
         "encoding Pts...\n", false, {"Pts"}, {"p@0 4,4"}},
        {"a folder pasted before </kml>",
         "<kml><Folder><name>iGO POI</name><Folder><name>Old</name>" + Placemark("o", "1,1") +
             "</Folder></Folder><Folder><name>Pasted</name>" + Placemark("n", "2,2") + "</Folder></kml>",
         "encoding Old...\n", false, {"Old", "Pasted"}, {"o@0 1,1", "n@1 2,2"}},
        {"placemarks beside a folder under the root, the group where its first placemark stands",
         "<kml><name>Root</name><Folder><name>F</name>" + Placemark("f", "1,1") + "</Folder>" + Placemark("r1", "2,2") +
             "<Folder><name>G</name>" + Placemark("g", "3,3") + "</Folder>" + Placemark("r2", "4,4") + "</kml>",
         "", false, {"F", "Root", "G"}, {"f@0 1,1", "r1@1 2,2", "g@2 3,3", "r2@1 4,4"}},
        {"a Document as the root",
         "<Document xmlns=\"http://www.opengis.net/kml/2.2\"><name>D</name>" + Placemark("top", "1,1") +
             "<Folder><name>F</name>" + Placemark("f", "2,2") + "</Folder></Document>",
         "", false, {"D", "F"}, {"top@0 1,1", "f@1 2,2"}},
        {"a prefixed Folder as the root", "<k:Folder><k:name>R</k:name>" + Placemark("x", "5,5") + "</k:Folder>", "",
         false, {"R"}, {"x@0 5,5"}},

        {"inline XHTML and <br/> in descriptions, kept as text",
         "<kml><Document><name>Praias</name>" +
             Placemark("Areia <b>fina</b> e limpa", "1,1", "<description>Linha 1<br/>Linha 2</description>") +
             Placemark("<i>x</i>", "2,2", "<description>\n  <p>Um <a href=\"u?a=1&amp;b=2\">s\xC3\xADtio</a></p>\n"
                                          "</description>") +
             "</Document></kml>",
         "", false, {"Praias"},
         {"Areia <b>fina</b> e limpa@0 1,1 [Linha 1<br/>Linha 2]",
          "<i>x</i>@0 2,2 [<p>Um <a href=\"u?a=1&amp;b=2\">s\xC3\xADtio</a></p>]"}},
        {"text beside CDATA, a split CDATA section, a processing instruction in a text",
         "<kml><Document><name>A<![CDATA[&]]>B</name>" +
             Placemark("x<![CDATA[]]]]><![CDATA[>]]>y", "1,1", "<description>p<?php echo 1; ?>q</description>") +
             Placemark("<![CDATA[z]]> ", "2,2") + "</Document></kml>",
         "", false, {"A&B"}, {"x]]>y@0 1,1 [pq]", "z@0 2,2"}},
        {"an inline element left open is still refused",
         "<kml><Document><name>A <b>bold</name></Document></kml>", "Parser error: Node close tag mismatch\n", true, {},
         {}},
    };
}

// text (ASCII and UTF-16 units as char16_t) as UTF-16 bytes in that order,
// with a byte-order mark when asked.
std::string Utf16Bytes(const std::u16string& text, bool littleEndian, bool byteOrderMark)
{
    // The mark is added as a unit, not as bytes, so the loop below puts it in the file's own
    // order: FF FE for little-endian, FE FF for big-endian.
    std::u16string units = byteOrderMark ? u"\uFEFF" + text : text;
    std::string bytes;
    // U+20AC becomes AC 20 in little-endian order and 20 AC in big-endian. A character above
    // U+FFFF is already two units here, so U+1F600 is split as D83D and then DE00. The braces
    // build a string of exactly two chars, which keeps a zero byte.
    for (char16_t unit : units) {
        char low = static_cast<char>(unit & 0xFF);
        char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// Only states the encoding; body is not converted. The caller writes its bytes to match, or not to
// match when the shape is about a wrong declaration.
std::string Declared(const std::string& encoding, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n" + body;
}

// Nested entities that are tiny in the file and huge once expanded. l0 is 3 characters, l1 is 30,
// l2 is 300, and l9 would be 3,000,000,000, from a file of less than a kilobyte. The expected
// refusal has to come from a bound on the expansion.
std::string BillionLaughs()
{
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE kml [\n <!ENTITY l0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        text += " <!ENTITY l" + std::to_string(i) + " \"";
        // Refers to the level before, already declared, so the entities nest without a cycle and
        // size alone is what gets refused.
        for (int k = 0; k < 10; ++k)
            text += "&l" + std::to_string(i - 1) + ";";
        text += "\">\n";
    }
    return text + "]>\n<kml><Folder><name>&l9;</name>" + Placemark("p", "1,2") + "</Folder></kml>";
}

// &beach; holds a reference of its own, so it takes two steps: "Praia &amp; &region;" and then
// "Praia & Algarve". An entity declared with SYSTEM and one that is not declared both stay in the
// text as they were written.
std::vector<Shape> EntityShapes()
{
    return {
        {"entities of the file's document type",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE kml [\n  <!ENTITY region \"Algarve\">\n"
         "  <!ENTITY beach \"Praia &amp; &region;\">\n  <!ENTITY remote SYSTEM \"http://example.org/x.ent\">\n]>\n"
         "<kml><Folder><name>&region;</name>" +
             Placemark("&beach;", "1,2", "<description>&remote; &unknown;</description>") + "</Folder></kml>",
         "", false, {"Algarve"}, {"Praia & Algarve@0 1,2 [&remote; &unknown;]"}},
        {"a billion laughs", BillionLaughs(), "Parser error: entity expansion too large\n", true, {}, {}},
    };
}

// Archives are told by their bytes, not their name: most of these are written as igo.kml. The
// broken ones are made by changing bytes of a well-formed archive.
std::vector<Shape> ArchiveShapes()
{
    const std::string doc = "<kml><Document><name>Mapa</name>" + Placemark("Farol", "-8.9,38.5") + "</Document></kml>";
    // Its group and label differ from those of doc, so the tables show which entry of an archive
    // was read.
    const std::string other = "<kml><Document><name>Outro</name>" + Placemark("x", "1,1") + "</Document></kml>";
    // The length is given because the literal ends in two NULs: the PNG signature's 8 bytes and
    // those make 10.
    const std::string picture = std::string("\x89PNG\r\n\x1a\n\0\0", 10) + std::string(300, 'p');
    std::string damaged = ZipBytes({{"doc.kml", doc + std::string(2000, ' ')}});
    // A byte of the compressed data changed: the inflate or the CRC fails.
    damaged[30 + 7 + 40] = static_cast<char>(damaged[30 + 7 + 40] ^ 0x55);
    // Stored, its last byte changed: the KML is read whole and well formed
    // before the CRC at the entry's end shows the damage.
    std::string damagedAtTheEnd = ZipBytes({{"doc.kml", doc + std::string(2000, ' ')}}, false);
    // The entry is stored, so its run of spaces can be found in the archive as it is. Offset 1999
    // is the last space of the 2000, and a tab there is still white space after the root: the KML
    // stays well formed and the CRC alone tells.
    damagedAtTheEnd[damagedAtTheEnd.find(std::string(2000, ' ')) + 1999] = '\t';
    const std::string whole = ZipBytes({{"doc.kml", doc}});
    // The directory declares 2 GiB for an entry of a few hundred bytes.
    std::string oversized = whole;
    // In a central directory entry, the 4 bytes at offset 24 are the uncompressed size, low byte
    // first, so 00 00 00 80 reads as 0x80000000. The explicit length keeps the leading NULs.
    oversized.replace(oversized.find("PK\x01\x02") + 24, 4, std::string("\x00\x00\x00\x80", 4));
    const std::string groups = "Mapa";
    // A doc.kml at the top level wins even when another KML comes before it. Without one, the
    // first entry named .kml in any letter case is taken, and a/doc.kml gets no preference for its
    // name. The directory stands at the end of a zip, so half an archive has lost it. Under the
    // name igo.kmz a plain KML is refused, although an archive under the name igo.kml is read.
    return {
        {"a KMZ with doc.kml, another KML before it and a picture",
         ZipBytes({{"files/", ""}, {"files/icon.png", picture}, {"other.kml", other}, {"doc.kml", doc}}), "", false,
         {groups}, {"Farol@0 -8,38"}},
        {"a KMZ whose KML has another name, stored uncompressed",
         ZipBytes({{"files/icon.png", picture}, {"Minha viagem.KML", doc}, {"z.kml", other}}, false), "", false,
         {groups}, {"Farol@0 -8,38"}},
        {"a KMZ with doc.kml in a folder only: its first KML",
         ZipBytes({{"a/doc.kml", other}, {"b.kml", doc}}), "", false, {"Outro"}, {"x@0 1,1"}},
        {"a KMZ without KML", ZipBytes({{"files/icon.png", picture}, {"readme.txt", "x"}}),
         "No KML file in the archive igo.kml; igo.db was not changed\n", true, {}, {}},
        {"a KMZ whose entry is damaged", damaged,
         "Unable to read the archive igo.kml: doc.kml is damaged; igo.db was not changed\n", true, {}, {}},
        {"a KMZ whose entry proves damaged at its end only", damagedAtTheEnd,
         "Unable to read the archive igo.kml: doc.kml is damaged; igo.db was not changed\n", true, {}, {}},
        {"a KMZ whose directory declares a size its data cannot hold", oversized,
         "Unable to read the archive igo.kml: doc.kml is damaged; igo.db was not changed\n", true, {}, {}},
        {"a KMZ cut short", whole.substr(0, whole.size() / 2),
         "Unable to read the archive igo.kml: its directory is damaged or missing; igo.db was not changed\n", true, {},
         {}},
        {"the KML of an archive holds the same shapes as any other",
         ZipBytes({{"doc.kml", "<gpx/>"}}), "Not a KML file: its root element is <gpx>; igo.db was not changed\n", true,
         {}, {}},
        {"igo.kmz where there is no igo.kml", whole, "", false, {groups}, {"Farol@0 -8,38"}, "igo.kmz"},
        {"igo.kmz in other letter case", whole, "", false, {groups}, {"Farol@0 -8,38"}, "IGO.KMZ"},
        {"igo.kmz without KML", ZipBytes({{"a.txt", "x"}}),
         "No KML file in the archive igo.kmz; igo.db was not changed\n", true, {}, {}, "igo.kmz"},
        {"igo.kmz that is no archive", doc,
         "Unable to read the archive igo.kmz: it is no zip archive; igo.db was not changed\n", true, {}, {},
         "igo.kmz"},
    };
}

std::vector<Shape> EncodingShapes()
{
    // Its characters take one, two, three and four bytes in UTF-8, and U+1F600 needs a surrogate
    // pair in UTF-16, so a converter that handles units one by one would fail here.
    const std::u16string utf16Kml =
        u"<kml><Folder><name>Caf\u00e9</name><Placemark><name>\u20ac \U0001F600 \u201c\u201d</name>"
        u"<Point><coordinates>1,2</coordinates></Point></Placemark></Folder></kml>";
    const std::vector<std::string> utf16Labels = {"\xE2\x82\xAC \xF0\x9F\x98\x80 \xE2\x80\x9C\xE2\x80\x9D@0 1,2"};
    const std::u16string declaration = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n";
    const std::string latinBody = "<kml><Folder><name>Caf\xE9 \xC3\xA9</name>" + Placemark("\xA3\xFF", "1,2") +
                                  "</Folder></kml>";
    return {
        {"UTF-16 little-endian with its byte-order mark", Utf16Bytes(declaration + utf16Kml, true, true), "", false,
         {"Caf\xC3\xA9"}, utf16Labels},
        {"UTF-16 big-endian with its byte-order mark, without a declaration", Utf16Bytes(utf16Kml, false, true), "",
         false, {"Caf\xC3\xA9"}, utf16Labels},
        {"UTF-16 declared without a byte-order mark, little-endian", Utf16Bytes(declaration + utf16Kml, true, false),
         "", false, {"Caf\xC3\xA9"}, utf16Labels},
        {"UTF-16 declared without a byte-order mark, big-endian", Utf16Bytes(declaration + utf16Kml, false, false),
         "", false, {"Caf\xC3\xA9"}, utf16Labels},
        {"UTF-16 holding U+0000", Utf16Bytes(std::u16string(u"<kml>\u0000</kml>", 12), true, true),
         "Parser error: NUL byte at offset 12\n", true, {}, {}},
        {"ISO-8859-1: every byte its character", Declared("ISO-8859-1", latinBody), "", false,
         {"Caf\xC3\xA9 \xC3\x83\xC2\xA9"}, {"\xC2\xA3\xC3\xBF@0 1,2"}},
        {"Latin-1 named in other letter case", Declared("latin1", latinBody), "", false,
         {"Caf\xC3\xA9 \xC3\x83\xC2\xA9"}, {"\xC2\xA3\xC3\xBF@0 1,2"}},
        {"Windows-1252: the characters of 80-9F, its undefined bytes as without a declaration",
         Declared("windows-1252", "<kml><Folder><name>\x80 \x96 \x93\x94</name>" + Placemark("\x81\x9D\xE9", "1,2") +
                                      "</Folder></kml>"),
         "", false, {"\xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x9C\xE2\x80\x9D"}, {"\xC2\x81\xC2\x9D\xC3\xA9@0 1,2"}},
        {"US-ASCII: bytes above 7F read as without a declaration",
         Declared("US-ASCII", "<kml><Folder><name>\xE9 \xC3\xA9</name>" + Placemark("a", "1,2") + "</Folder></kml>"),
         "", false, {"\xC3\xA9 \xC3\xA9"}, {"a@0 1,2"}},
        {"UTF-8 declared, in single quotes", "<?xml version='1.0' encoding='utf-8' ?><kml><Folder><name>\xC3\xA9</name>" +
                                                 Placemark("a", "1,2") + "</Folder></kml>",
         "", false, {"\xC3\xA9"}, {"a@0 1,2"}},
        {"UTF-16 declared on a file of 8-bit bytes: read as written",
         Declared("UTF-16", "<kml><Folder><name>\xC3\xA9</name>" + Placemark("a", "1,2") + "</Folder></kml>"), "",
         false, {"\xC3\xA9"}, {"a@0 1,2"}},
        {"a UTF-8 byte-order mark wins over the declaration",
         "\xEF\xBB\xBF" + Declared("windows-1252", "<kml><Folder><name>\xE2\x82\xAC</name>" + Placemark("a", "1,2") +
                                                     "</Folder></kml>"),
         "", false, {"\xE2\x82\xAC"}, {"a@0 1,2"}},
        {"another encoding", Declared("Shift_JIS", "<kml/>"), "Parser error: unsupported encoding \"Shift_JIS\"\n",
         true, {}, {}},
        {"an encoding name with a control character", Declared("x\x1b]0", "<kml/>"),
         "Parser error: unsupported encoding \"x\\x1B]0\"\n", true, {}, {}},
    };
}

// Runs the tool twice for each shape: once to make a good igo.db, once on the shape. A failed
// ASSERT returns from this function and so skips the shapes after it, while a failed EXPECT lets
// them run.
void ExpectShapes(const std::vector<Shape>& shapes)
{
    for (const Shape& c : shapes) {
        SCOPED_TRACE(c.what);
        // A new directory for each shape, so no igo.db or input file is left over from the one
        // before.
        TempDir dir;
        WriteFileBytes(dir.File("igo.kml"), kOldDatabaseKml);
        ASSERT_EQ(RunTool({"e"}, dir.Path()).exitCode, 0);
        // Taken after the first run and before the shape is written, as the bytes that a refusal
        // must leave.
        std::string before = ReadFileBytes(dir.File("igo.db"));

        // For a shape named igo.kml the write below replaces the old file. For another name the
        // old one has to go first, as the shape is about a directory without igo.kml.
        if (std::string(c.fileName) != "igo.kml") {
            ASSERT_EQ(std::remove(dir.File("igo.kml").c_str()), 0);
        }
        WriteFileBytes(dir.File(c.fileName), c.file);
        ToolRun run = RunTool({"e"}, dir.Path());
        EXPECT_EQ(run.output, c.output);
        if (c.refused) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(ReadFileBytes(dir.File("igo.db")), before);
            // SQLite keeps its rollback journal beside the database while a transaction is open.
            // One left here would mean a write that was begun and not finished.
            EXPECT_FALSE(FileExists(dir.File("igo.db-journal")));
            continue;
        }
        EXPECT_EQ(run.exitCode, 0);
        // Read back from the file on disk, so this checks what was really stored and not just what
        // the tool printed.
        PoiTables tables = ReadPoiTables(dir.File("igo.db"));
        EXPECT_EQ(ShownGroups(tables), c.groups);
        EXPECT_EQ(ShownLabels(tables), c.labels);
    }
}

// The lists run as separate tests, so a failed ASSERT in one does not keep the others from
// running.
TEST(EncodeKmlShapes, ReadsEveryContainerAndMixedContentAndRefusesOtherRoots)
{
    ExpectShapes(RootAndContainerShapes());
}

TEST(EncodeKmlShapes, ReadsTheDeclaredEncodings)
{
    ExpectShapes(EncodingShapes());
}

// Covers both sides: entities that expand to a short text, and a set whose expansion has to be
// refused.
TEST(EncodeKmlShapes, ExpandsTheFilesOwnEntitiesWithinBounds)
{
    ExpectShapes(EntityShapes());
}

// Also covers archives that must be refused, where the old igo.db is compared byte for byte even
// if the KML inside was well formed up to the damage.
TEST(EncodeKmlShapes, ReadsTheKmlOfKmzArchives)
{
    ExpectShapes(ArchiveShapes());
}

}  // namespace
