// The built lumtra's encode on the shapes of KML that other programs write
// (map sites' exports, desktop globes, GIS exports, phone apps) and on the
// wrong file in igo.kml's place: every well-formed KML file is read whole,
// and anything else is refused with igo.db left byte for byte as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encode_poi_tables.h"
#include "file_bytes.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

const int kUnitsPerDegree = 8388608;

std::string Placemark(const std::string& name, const std::string& coordinates, const std::string& more = "")
{
    return "<Placemark><name>" + name + "</name>" + more + "<Point><coordinates>" + coordinates +
           "</coordinates></Point></Placemark>";
}

// "name@groupIndex longitude,latitude", then " [description]" when it has
// one, for each label in row order.
std::vector<std::string> Labels(const PoiTables& tables)
{
    std::vector<std::string> labels;
    for (const StoredLabel& label : tables.labels) {
        std::string shown = Shown(label.name) + "@" + std::to_string(label.groupIndex) + " " +
                            std::to_string(label.longitude / kUnitsPerDegree) + "," +
                            std::to_string(label.latitude / kUnitsPerDegree);
        if (Shown(label.description) != "")
            shown += " [" + Shown(label.description) + "]";
        labels.push_back(shown);
    }
    return labels;
}

std::vector<std::string> Groups(const PoiTables& tables)
{
    std::vector<std::string> names;
    for (const StoredGroup& group : tables.groups)
        names.push_back(Shown(group.name));
    return names;
}

struct Shape {
    const char* what;
    std::string file;  // the bytes of igo.kml
    std::string output;
    // A refused file exits with 1 and leaves igo.db byte for byte as it was;
    // the others exit with 0 and leave these groups and labels.
    bool refused;
    std::vector<std::string> groups;
    std::vector<std::string> labels;
};

const std::string kOldDatabaseKml =
    "<kml><Folder><name>iGO POI</name><Folder><name>Old</name>" + Placemark("One", "1,2,0") + "</Folder></Folder></kml>";

std::vector<Shape> RootAndContainerShapes()
{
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

void ExpectShapes(const std::vector<Shape>& shapes)
{
    for (const Shape& c : shapes) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFileBytes(dir.File("igo.kml"), kOldDatabaseKml);
        ASSERT_EQ(RunTool({"e"}, dir.Path()).exitCode, 0);
        std::string before = ReadFileBytes(dir.File("igo.db"));

        WriteFileBytes(dir.File("igo.kml"), c.file);
        ToolRun run = RunTool({"e"}, dir.Path());
        EXPECT_EQ(run.output, c.output);
        if (c.refused) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(ReadFileBytes(dir.File("igo.db")), before);
            EXPECT_FALSE(FileExists(dir.File("igo.db-journal")));
            continue;
        }
        EXPECT_EQ(run.exitCode, 0);
        PoiTables tables = ReadPoiTables(dir.File("igo.db"));
        EXPECT_EQ(Groups(tables), c.groups);
        EXPECT_EQ(Labels(tables), c.labels);
    }
}

TEST(EncodeKmlShapes, ReadsEveryContainerAndMixedContentAndRefusesOtherRoots)
{
    ExpectShapes(RootAndContainerShapes());
}

}  // namespace
