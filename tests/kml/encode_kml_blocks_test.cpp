// The encode reads its file in blocks: whatever the blocks' size, and
// wherever they end (inside a tag, a reference, a UTF-8 character, a CDATA
// marker, a comment, a line end), it gives the output, the result and the
// records that it gives with blocks of the real size, which the other tests
// check against what users see.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kml/encode_from_kml.h"
#include "process_objects.h"
#include "random_generator.h"
#include "records/poi_group.h"
#include "text/printable.h"

namespace {

// 1,048,576 bytes. The files that Cases() builds are far shorter, so at this size each comes in
// one block and no token in it is split. That run is the reference the small blocks are held to.
const size_t kRealBlock = 1 << 20;

// What must not vary with the block size. Two runs are compared field by field, so a difference in
// the return value, the printed text or the records shows up separately.
struct Outcome {
    bool encoded;
    std::string output;
    std::vector<std::string> records;  // groups, then labels
};

// Runs one encode and turns all that it leaves behind into plain strings. kml is taken by value,
// so the encode works on its own writable copy and the caller can pass the same text again with
// another block size.
Outcome Encode(std::string kml, size_t blockSize)
{
    // Identifiers are part of the record strings below. Starting each run from the same seed makes
    // random draws repeat, so two runs of one text can be compared exactly.
    SeedRandom(1);
    testing::internal::CaptureStdout();
    bool encoded = EncodeKmlText(kml.data(), kml.size(), blockSize);
    // Text still in stdio's buffer belongs to this run, so it is pushed out before the capture
    // ends.
    std::fflush(stdout);
    Outcome outcome = {encoded, testing::internal::GetCapturedStdout(), {}};
    // groupList and newLabelList are shared by all runs. Copying them into strings here lets a
    // later run be compared with this one after the lists have changed.
    for (int32_t i = 0; i < groupList.Count(); ++i)
        outcome.records.push_back(std::string("group ") + Printable(groupList.At(i)->name).Text() + " " +
                                  std::to_string(groupList.At(i)->identifier));
    NewLabelList::Reader labels(newLabelList);
    NewLabelList::Label label;
    while (labels.Next(&label))
        outcome.records.push_back(std::to_string(label.groupIndex) + " " + std::to_string(label.identifier) + " " +
                                  (label.name != nullptr ? label.name : "<none>") + " [" +
                                  (label.description != nullptr ? label.description : "<none>") + "] " +
                                  std::to_string(label.longitude) + "," + std::to_string(label.latitude));
    return outcome;
}

// The arguments go in unescaped, so a caller can pass references, comments or raw bytes in a name.
// more stands between the name and the Point.
std::string Placemark(const std::string& name, const std::string& coordinates, const std::string& more = "")
{
    return "<Placemark><name>" + name + "</name>" + more + "<Point><coordinates>" + coordinates +
           "</coordinates></Point></Placemark>";
}

// Because an empty output marks a file that encodes, a refusal that prints nothing cannot be
// written as a Case.
struct Case {
    const char* what;
    std::string kml;
    // With blocks of the real size: the whole output of a refused file; empty
    // for a file that encodes, whose output every block size must repeat.
    std::string output;
};

std::vector<Case> Cases()
{
    // Longer than a record holds, and it also spans blocks: in blocks of 7 bytes these 300 cross
    // at least 42 block ends. The cut must fall at the same character however the text was pieced
    // together.
    const std::string longName(300, 'n');
    // The case with a NUL gives its length, 29, because a plain literal would end at the NUL. The
    // offset in its message is 5 for <kml>, 8 for <Folder> and 9 for </Foldex>, together 22.
    return {
        {"folders, names after their placemarks, mixed content, references, UTF-8, comments, line ends",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- a comment -->\r\n<kml xmlns=\"http://x/\">\r\n<Document>"
         "<Folder id=\"a>b\" title='c\"d'>" +
             Placemark("Caf\xC3\xA9 &amp; bar &#x1F600; &#233;", "-8.6,41.1",
                       "<description><![CDATA[<b>bold</b>]]> and <i>it</i>\r\nline\rline <!-- c --> &lt;x&gt;"
                       "</description>") +
             "<Folder><name>Inner \xF0\x9F\x98\x80</name>" + Placemark("p2", " 1.5,2.5 ") +
             "<Placemark><name>Line</name><LineString><coordinates>1,2 3,4</coordinates></LineString></Placemark>"
             "</Folder><name>Outer</name></Folder>" +
             Placemark("top", "3,4") + Placemark("white <!-- c --> <?pi?> ", "5,6") +
             "<?pi stuff?></Document></kml>\r\n",
         ""},
        {"prefixed names, a MultiGeometry, an empty first Point coordinates",
         "<kml:kml><kml:Folder><kml:name>F</kml:name><kml:Placemark><kml:name>m</kml:name><kml:MultiGeometry>"
         "<kml:Polygon/><kml:MultiGeometry><kml:Point><kml:coordinates></kml:coordinates></kml:Point>"
         "<kml:Point><kml:coordinates>5,6</kml:coordinates></kml:Point></kml:MultiGeometry></kml:MultiGeometry>"
         "</kml:Placemark></kml:Folder></kml:kml>",
         ""},
        {"texts cut to what a record holds",
         "<kml><Folder><Folder><name>" + longName + "</name>" +
             Placemark(longName, "1,2", "<description>" + longName + "</description>") + "</Folder></Folder></kml>",
         ""},
        {"a close tag that does not match", "<kml><Folder><name>x</nam></Folder></kml>",
         "Parser error: Node close tag mismatch\n"},
        {"a tag without its end", "<kml><Folder><name>x</name></Folder></kml", "Parser error: > missing\n"},
        {"text cut off", "<kml><Folder><name>x", "Parser error: < missing\n"},
        {"a CDATA section without its end", "<kml><Folder><name><![CDATA[x</name></Folder></kml>",
         "Parser error: < missing\n"},
        {"a comment without its end", "<kml><Folder><!-- x </Folder></kml>", "Parser error: > missing\n"},
        {"a close tag before the root", "</kml>", "Parser error: </ unexpected\n"},
        {"nesting 257 deep", std::string("<kml>") + [] {
             // With <kml> around them, 256 open tags make 257 levels. None is closed, so the
             // expected message also shows that depth is checked as tags open, before the missing
             // ends are noticed.
             std::string s;
             for (int i = 0; i < 256; ++i)
                 s += "<a>";
             return s;
         }(),
         "Parser error: Nesting too deep\n"},
        {"bad coordinates in a file that is malformed further on: the reader's message alone",
         "<kml><Folder><Folder><name>F</name>" + Placemark("a", "1,2") + Placemark("bad", "x,y") +
             "</Folder></Folder></kmlx>",
         "Parser error: Node close tag mismatch\n"},
        {"bad coordinates near the end: the lines before, then the refusal",
         "<kml><Folder><Folder><name>F</name><Placemark><name>s</name></Placemark>" + Placemark("a", "1,2") +
             Placemark("bad", "x,y") + "</Folder></Folder></kml>",
         "encoding F...\nSkipping placemark \"s\" in folder \"F\": no point coordinates\n"
         "Bad coordinates \"x,y\" in placemark \"bad\" in folder \"F\"; igo.db was not changed\n"},
        {"a NUL after a fault: the NUL is named", std::string("<kml><Folder></Foldex>\0</kml>", 29),
         "Parser error: NUL byte at offset 22\n"},
        {"not KML", "<gpx><trk/></gpx>", "Not a KML file: its root element is <gpx>; igo.db was not changed\n"},
        {"no content", "<kml>  </kml>", "Parser error: no KML content\n"},
        {"only links", "<kml><NetworkLink><Url><href>u</href></Url><Link><href> http://a/b </href></Link>"
                       "</NetworkLink></kml>",
         "No points to encode in igo.kml: it only links to \"http://a/b\"; download that file as igo.kml; igo.db "
         "was not changed\n"},
        {"the file's own entities", "<!DOCTYPE kml [<!ENTITY org \"Turismo &amp; Lazer\">]><kml><Folder>" +
                                        Placemark("&org;", "1,2") + "</Folder></kml>",
         ""},
        {"an unsupported encoding", "<?xml version=\"1.0\" encoding=\"EBCDIC\"?><kml/>",
         "Parser error: unsupported encoding \"EBCDIC\"\n"},
        {"Windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><kml><Folder>" +
                             Placemark("caf\xE9 \x80", "1,2") + "</Folder></kml>",
         ""},
        {"UTF-16 with its byte-order mark", [] {
             std::string utf8 = "<kml><Folder><Placemark><name>\xC3\xA9</name><Point><coordinates>1,2"
                                "</coordinates></Point></Placemark></Folder></kml>";
             // The bytes FF FE are U+FEFF in little-endian order, so each unit after them is
             // written low byte first.
             std::string utf16 = "\xFF\xFE";
             for (char c : utf8) {
                 if (c == '\xC3')
                     continue;
                 utf16 += c == '\xA9' ? '\xE9' : c;
                 utf16 += '\0';
             }
             return utf16;
         }(),
         ""},
    };
}

TEST(EncodeKmlBlocks, EveryBlockSizeGivesWhatTheRealSizeGives)
{
    // An in-memory database keeps these runs off the disk.
    ASSERT_EQ(database.Open(u":memory:"), 0);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        Outcome real = Encode(c.kml, kRealBlock);
        if (!c.output.empty()) {
            EXPECT_FALSE(real.encoded);
            EXPECT_EQ(real.output, c.output);
        } else {
            // A file that encodes must also leave records, or the comparisons below could pass on
            // two empty lists.
            EXPECT_TRUE(real.encoded) << real.output;
            EXPECT_FALSE(real.records.empty());
        }
        // The sizes put block ends at different places in the same token. The mark EF BB BF that
        // opens the first case comes in three blocks of 1, two blocks of 2 or exactly one block of
        // 3.
        for (size_t block : {1, 2, 3, 7, 64}) {
            SCOPED_TRACE("blocks of " + std::to_string(block));
            Outcome small = Encode(c.kml, block);
            EXPECT_EQ(small.encoded, real.encoded);
            EXPECT_EQ(small.output, real.output);
            // Compared for refused files too: what a refusal leaves in the lists must not depend
            // on the block size either.
            EXPECT_EQ(small.records, real.records);
        }
    }
}

// A file of many blocks, with a text piece longer than a block, end to end.
TEST(EncodeKmlBlocks, ReadsAFileOfManyBlocks)
{
    ASSERT_EQ(database.Open(u":memory:"), 0);
    std::string kml = "<kml><Document><name>D</name><Folder><name>F</name>";
    const int kPlacemarks = 20000;
    // A placemark takes at least 220 bytes, so the loop adds over 4 million. i % 180 keeps the
    // longitude between 0.5 and 179.5.
    for (int i = 0; i < kPlacemarks; ++i)
        kml += Placemark("point " + std::to_string(i), std::to_string(i % 180) + ".5,1.25",
                         "<description>" + std::string(100, 'd') + "</description>");
    // Three blocks long, so wherever it starts, at least two whole blocks hold nothing but this
    // text and the reader must carry it across them.
    std::string longText(3 * kRealBlock, 'x');
    kml += "<Placemark><name>long</name><description>" + longText +
           "</description><Point><coordinates>1,1</coordinates></Point></Placemark>";
    kml += "</Folder></Document></kml>";
    // Guards the premise of the test: should the placemarks or the long text shrink, it fails here
    // instead of passing on a file of few blocks.
    ASSERT_GT(kml.size(), 5 * kRealBlock);

    Outcome real = Encode(kml, kRealBlock);
    EXPECT_TRUE(real.encoded);
    // Read before the second Encode, which uses the same list. The one extra label is the
    // placemark named "long".
    EXPECT_EQ(newLabelList.Count(), kPlacemarks + 1);
    // One group and 20,001 labels make 20,002 records. D has no placemark of its own and so gets
    // no group. An ASSERT, since the next line indexes the vector.
    ASSERT_EQ(real.records.size(), static_cast<size_t>(kPlacemarks + 2));
    EXPECT_EQ(real.records[0].substr(0, 8), "group F ");
    // 4093 is prime, so the block ends keep shifting against the repeating placemarks instead of
    // falling at the same spot in them.
    Outcome odd = Encode(kml, 4093);
    EXPECT_EQ(odd.output, real.output);
    EXPECT_EQ(odd.records, real.records);
}

}  // namespace
