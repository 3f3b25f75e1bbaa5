/*
 * Checks SplitCsvLine on single lines: each row gives a line, whether it is a point, and the
 * longitude, latitude and name expected from it. Qt Test runs the function ending in _data first
 * to fill the table, then calls the test function once per row, which fetches the columns by name.
 * The numbers are compared as text, so digits such as the zeros of -180.000 must come through
 * unchanged. Lines that are no point share a helper that expects all three fields empty.
 */
#include <QtTest>

#include "csv_line.h"

class CsvLineTest : public QObject {
    Q_OBJECT

private slots:
    void splitsAtTheDelimiters_data();
    void splitsAtTheDelimiters();
};

void CsvLineTest::splitsAtTheDelimiters_data()
{
    // The column names and types must match the QFETCH lines of the test function, and each row
    // must stream its values in this order.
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
    // Only the first two commas separate; the one inside the quotes belongs to the name.
    QTest::newRow("comma in the name") << QByteArray("-8.611, 41.146, \"Cafe, bar\"") << true
                                       << QByteArray("-8.611") << QByteArray("41.146")
                                       << QByteArray("Cafe, bar");
    // A spreadsheet's export: no spaces at all.
    QTest::newRow("compact layout") << QByteArray("-8.611,41.146,\"Ponto A\"") << true
                                    << QByteArray("-8.611") << QByteArray("41.146")
                                    << QByteArray("Ponto A");
    QTest::newRow("empty name") << QByteArray("-8.611, 41.146, \"\"") << true
                                << QByteArray("-8.611") << QByteArray("41.146") << QByteArray();
    QTest::newRow("blanks around the numbers dropped, inside the quotes kept")
        << QByteArray(" \t-8.6 ,  41.1\t, \t\" S\xc3\xa9 \"") << true << QByteArray("-8.6")
        << QByteArray("41.1") << QByteArray(" S\xc3\xa9 ");
    QTest::newRow("tab and semicolon in the name")
        << QByteArray("1, 2, \"a\tb;c\"") << true << QByteArray("1") << QByteArray("2")
        << QByteArray("a\tb;c");
    // Without an opening quote the rest of the line is the name, commas included, and the blanks
    // at its end are dropped.
    QTest::newRow("unquoted name to the end of the line")
        << QByteArray("-8.611,41.146,Cafe, bar  \t") << true << QByteArray("-8.611")
        << QByteArray("41.146") << QByteArray("Cafe, bar");
    QTest::newRow("unquoted name empty") << QByteArray("1,2,  ") << true << QByteArray("1")
                                         << QByteArray("2") << QByteArray();
    QTest::newRow("quote inside an unquoted name")
        << QByteArray("1, 2, Cafe \"Sol\"") << true << QByteArray("1") << QByteArray("2")
        << QByteArray("Cafe \"Sol\"");
    QTest::newRow("signs and integers") << QByteArray("+180,-90,\"x\"") << true
                                        << QByteArray("+180") << QByteArray("-90") << QByteArray("x");
    QTest::newRow("the range's ends with decimals")
        << QByteArray("-180.000, 90.0000, \"x\"") << true << QByteArray("-180.000")
        << QByteArray("90.0000") << QByteArray("x");

    // Lines that are no point.
    const auto skipped = [](const char* row, const char* line) {
        QTest::newRow(row) << QByteArray(line) << false << QByteArray() << QByteArray()
                           << QByteArray();
    };
    skipped("header line", "longitude,latitude,name");
    skipped("header line in Portuguese", "Longitude, Latitude, \"Nome\"");
    skipped("no comma", "-8.611 41.146 \"x\"");
    skipped("one comma", "-8.611, 41.146 \"x\"");
    skipped("ends at the first comma", "-8.611,");
    skipped("no closing quote", "-8.611, 41.146, \"Ponto A");
    skipped("opening quote only", "-8.611, 41.146, \"");
    skipped("only spaces", "   ");
    skipped("empty longitude", ", 41.146, \"x\"");
    skipped("empty latitude", "1,,2, \"x\"");
    // Cut at its commas the line starts with -8 and 611, and 611 is no latitude.
    skipped("decimal comma", "-8,611, 41,146, \"x\"");
    skipped("longitude beyond 180", "180.0001, 41.1, \"x\"");
    skipped("latitude beyond 90", "-8.6, -90.5, \"x\"");
    // 41.146 would pass as a longitude; the latitude of -100 is what fails.
    skipped("coordinates swapped out of range", "41.146, -100, \"x\"");
    skipped("point without digits after it", "-8., 41.1, \"x\"");
    skipped("point without digits before it", "-8.6, .5, \"x\"");
    skipped("exponent", "1e1, 41.1, \"x\"");
    skipped("two signs", "--8.6, 41.1, \"x\"");
    skipped("not a number", "nan, inf, \"x\"");
    skipped("space inside a number", "-8 .6, 41.1, \"x\"");
    skipped("degree sign", "-8.6\xc2\xb0, 41.1, \"x\"");
}

void CsvLineTest::splitsAtTheDelimiters()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, split);
    QFETCH(QByteArray, longitude);
    QFETCH(QByteArray, latitude);
    QFETCH(QByteArray, name);
    // Filled beforehand so that a refused line proves that SplitCsvLine empties the fields; if it
    // merely left them alone, the comparisons below would find "stale".
    CsvFields fields{"stale", "stale", "stale"};
    QCOMPARE(SplitCsvLine(line, &fields), split);
    QCOMPARE(fields.longitude, longitude);
    QCOMPARE(fields.latitude, latitude);
    QCOMPARE(fields.name, name);
}

// No application object is created, since splitting bytes needs none. The moc include that follows
// is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(CsvLineTest)
#include "csv_line_test.moc"
