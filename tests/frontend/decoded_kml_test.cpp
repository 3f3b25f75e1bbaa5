/*
 * Writes small KML files, reads them with DecodedKml and checks the groups it returns. The texts
 * are put together from a common start, which opens the outer folder, and from placemarks built by
 * a helper, so each test spells out only its group lines. One test covers the regular layout, one
 * a file with lines out of place, and one a file that does not exist.
 */
#include <QtTest>

#include "decoded_kml.h"
#include "work_dir.h"

// The groups of a decoded igo.kml read in one pass, as the replace questions
// count them: in the decoder's layout, and with what an editor may leave.
class DecodedKmlTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheGroupsInOrderWithTheirPoints();
    void linesOutsideTheLayoutBelongToNoGroup();
    void aMissingFileIsAFailure();
};

namespace {

// The name goes in as it is, so the caller must escape it for XML. The coordinates are longitude,
// latitude and height, separated by commas.
QByteArray Placemark(const QByteArray& name, const QByteArray& coordinates)
{
    return "    <Placemark>\r\n      <name>" + name + "</name>\r\n      <description></description>\r\n"
           "      <Point>\r\n        <coordinates>" + coordinates + "</coordinates>\r\n      </Point>\r\n"
           "    </Placemark>\r\n";
}

// Leaves the outer folder open; a test that wants the end lines adds them itself.
const QByteArray Start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                         "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n<Folder>\r\n<name>iGO POI</name>\r\n";

}  // namespace

void DecodedKmlTest::readsTheGroupsInOrderWithTheirPoints()
{
    WorkDir work;
    // The cut file: no end lines.
    WriteFileBytes("igo.kml", Start + "  <Folder>\r\n    <name>Bar &amp; &lt;Sol&gt;</name>\r\n" +
                                  Placemark("Mesa &quot;1&quot;", "-8.611000,41.146000,0") +
                                  Placemark("Mesa 2", "-8.612000,41.147000,0") + "  </Folder>\r\n" +
                                  "  <Folder>\r\n    <name>Vazio</name>\r\n  </Folder>\r\n" +
                                  "  <Folder>\r\n    <name>Nazar\xc3\xa9</name>\r\n" +
                                  Placemark("S\xc3\xa9", "-9.071000,39.602000,0") + "  </Folder>\r\n");
    DecodedKml decoded;
    QVERIFY(decoded.Read("igo.kml"));
    const QList<DecodedGroup>& groups = decoded.Groups();
    QCOMPARE(groups.size(), 3);
    // Entities are resolved in the names of groups and points: the file has &amp; and &lt; here.
    QCOMPARE(groups[0].name, QString("Bar & <Sol>"));
    QCOMPARE(groups[0].points.size(), 2);
    QCOMPARE(groups[0].points[0].name, QString("Mesa \"1\""));
    QCOMPARE(groups[0].points[0].longitudeText, QByteArray("-8.611000"));
    QCOMPARE(groups[0].points[0].latitudeText, QByteArray("41.146000"));
    QCOMPARE(groups[0].points[1].name, QString("Mesa 2"));
    // A group without placemarks is kept, so the groups after it do not move up.
    QCOMPARE(groups[1].name, QString("Vazio"));
    QVERIFY(groups[1].points.isEmpty());
    QCOMPARE(groups[2].name, QString::fromUtf8("Nazar\xc3\xa9"));
    QCOMPARE(groups[2].points.size(), 1);
    QCOMPARE(groups[2].points[0].latitudeText, QByteArray("39.602000"));
}

// The outer folder's name is no group; a placemark after a group's end (an
// edit) belongs to none; a group whose end is missing ends at the next one.
void DecodedKmlTest::linesOutsideTheLayoutBelongToNoGroup()
{
    WorkDir work;
    WriteFileBytes("igo.kml", Start + "  <Folder>\r\n    <name>A</name>\r\n" + Placemark("a", "1,2,0") +
                                  "  <Folder>\r\n    <name>B</name>\r\n" + Placemark("b", "3,4,0") +
                                  "  </Folder>\r\n" + Placemark("solto", "5,6,0") + "</Folder>\r\n</kml>\r\n");
    DecodedKml decoded;
    QVERIFY(decoded.Read("igo.kml"));
    const QList<DecodedGroup>& groups = decoded.Groups();
    QCOMPARE(groups.size(), 2);
    // A never gets its end line, yet it holds only its own point: the start of B closes it. The
    // placemark "solto" comes after B's end and must not be added to B.
    QCOMPARE(groups[0].name, QString("A"));
    QCOMPARE(groups[0].points.size(), 1);
    QCOMPARE(groups[1].name, QString("B"));
    QCOMPARE(groups[1].points.size(), 1);
    QCOMPARE(groups[1].points[0].name, QString("b"));
}

void DecodedKmlTest::aMissingFileIsAFailure()
{
    WorkDir work;
    DecodedKml decoded;
    // Read tells of the failure by its result, Failure gives the text for it, and no groups are
    // left to be taken for an empty file.
    QVERIFY(!decoded.Read("igo.kml"));
    QVERIFY(!decoded.Failure().isEmpty());
    QVERIFY(decoded.Groups().isEmpty());
}

QTEST_MAIN(DecodedKmlTest)
#include "decoded_kml_test.moc"
