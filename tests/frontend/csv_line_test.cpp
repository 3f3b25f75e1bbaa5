#include <QtTest>

#include "csv_line.h"

class CsvLineTest : public QObject {
    Q_OBJECT

private slots:
    void splitsByPosition_data();
    void splitsByPosition();
};

void CsvLineTest::splitsByPosition_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QByteArray>("longitude");
    QTest::addColumn<QByteArray>("latitude");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("regular") << QByteArray("-8.611, 41.146, \"Ponto A\"") << true
                             << QByteArray("-8.611") << QByteArray("41.146") << QByteArray("Ponto A");
    QTest::newRow("further fields ignored")
        << QByteArray("-8.611, 41.146, \"Ponto A\", \"praia\"") << true << QByteArray("-8.611")
        << QByteArray("41.146") << QByteArray("Ponto A");
    QTest::newRow("comma in the name") << QByteArray("-8.611, 41.146, \"Cafe, bar\"") << true
                                       << QByteArray("-8.611") << QByteArray("41.146")
                                       << QByteArray("Cafe, bar");
    QTest::newRow("no spaces lose a byte each")
        << QByteArray("-8.611,41.146,\"Ponto A\"") << true << QByteArray("-8.611")
        << QByteArray("1.146") << QByteArray("onto A");
    QTest::newRow("empty name") << QByteArray("-8.611, 41.146, \"\"") << true
                                << QByteArray("-8.611") << QByteArray("41.146") << QByteArray();
    QTest::newRow("spaces kept") << QByteArray(" -8.6 ,  41.1 , \" Sé \"") << true
                                 << QByteArray(" -8.6 ") << QByteArray(" 41.1 ")
                                 << QByteArray(" S\xc3\xa9 ");
    QTest::newRow("empty longitude") << QByteArray(", 41.146, \"x\"") << true << QByteArray()
                                     << QByteArray("41.146") << QByteArray("x");
    QTest::newRow("tab and semicolon in the name")
        << QByteArray("1, 2, \"a\tb;c\"") << true << QByteArray("1") << QByteArray("2")
        << QByteArray("a\tb;c");
    // The byte after the first comma is skipped whatever it is, a comma too.
    QTest::newRow("second comma skipped") << QByteArray("1,,2, \"x\"") << true << QByteArray("1")
                                          << QByteArray("2") << QByteArray("x");
    QTest::newRow("no comma") << QByteArray("-8.611 41.146 \"x\"") << false << QByteArray()
                              << QByteArray() << QByteArray();
    QTest::newRow("one comma") << QByteArray("-8.611, 41.146 \"x\"") << false << QByteArray()
                               << QByteArray() << QByteArray();
    QTest::newRow("ends at the first comma") << QByteArray("-8.611,") << false << QByteArray()
                                             << QByteArray() << QByteArray();
    QTest::newRow("ends after the second comma")
        << QByteArray("-8.611, 41.146,") << false << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("no closing quote") << QByteArray("-8.611, 41.146, \"Ponto A") << false
                                      << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("opening quote only") << QByteArray("-8.611, 41.146, \"") << false
                                        << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("unquoted name") << QByteArray("-8.611, 41.146, Ponto A") << false
                                   << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("only spaces") << QByteArray("   ") << false << QByteArray() << QByteArray()
                                 << QByteArray();
}

void CsvLineTest::splitsByPosition()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, split);
    QFETCH(QByteArray, longitude);
    QFETCH(QByteArray, latitude);
    QFETCH(QByteArray, name);
    CsvFields fields{"stale", "stale", "stale"};
    QCOMPARE(SplitCsvLine(line, &fields), split);
    QCOMPARE(fields.longitude, longitude);
    QCOMPARE(fields.latitude, latitude);
    QCOMPARE(fields.name, name);
}

QTEST_APPLESS_MAIN(CsvLineTest)
#include "csv_line_test.moc"
