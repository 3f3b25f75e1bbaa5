/*
 * Runs ReadCategoryFile on small files written to disk and compares the outcome as text. One table
 * holds files that give points, with the expected points and skipped records; another holds files
 * refused as a whole, with the exact message. The table functions fill the rows, and the test
 * functions of the same name without _data write each row's bytes, read them back and compare. Two
 * further tests cover a path that cannot be opened and the names given to points that have none.
 */
#include <QtTest>

#include "csv_reader.h"
#include "texts.h"
#include "work_dir.h"

// Category files as spreadsheets, portals and people save them, each read
// whole: every point with its coordinates as the KML gets them, its name and
// line, and every skipped record with its line and reason.
class CsvReaderTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheFilesPeopleHave_data();
    void readsTheFilesPeopleHave();
    void refusesWhatItCannotPlace_data();
    void refusesWhatItCannotPlace();
    void aFileThatCannotBeReadIsRefused();
    void pointsWithoutANameAreNamedAfterTheCategory();
};

namespace {

// Passed as the category name, so it shows up in the names of points without one, as in "Radares
// 1".
const char Category[] = "Radares";

// "longitude|latitude|name|line".
QString PointText(const CsvPoint& point)
{
    // Builds the text that the rows are compared with, for example "-8.611|41.146|Ponto A|1". The
    // coordinates come from the text fields, not the doubles, so a lost or added digit shows.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(QString::fromLatin1(point.longitudeText), QString::fromLatin1(point.latitudeText), point.name)
        .arg(point.line);
}

// Converts nothing: the bytes are already written as escapes in the literal, and the name tells
// the reader which encoding they are in.
QByteArray Windows1252(const char* text)
{
    return QByteArray(text);
}

// FF FE is the mark of little-endian UTF-16, so the flag for big-endian has to be false here and
// true in the function below, where the mark is FE FF.
QByteArray Utf16LeWithMark(const QString& text)
{
    return QByteArray("\xFF\xFE") + Utf16(text, false);
}

QByteArray Utf16BeWithMark(const QString& text)
{
    return QByteArray("\xFE\xFF") + Utf16(text, true);
}

// For expected texts with letters outside ASCII, whose literals are UTF-8 bytes.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace

void CsvReaderTest::readsTheFilesPeopleHave_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("points");
    QTest::addColumn<QStringList>("skipped");  // "line: reason"

    // The layout without a header, as the files that Farovi has always read.
    const auto old = [](const char* row, const char* line, const QString& point) {
        // One line without a line end, one point, nothing skipped. It also shows that a last
        // record is read when no line break closes it.
        QTest::newRow(row) << QByteArray(line) << QStringList{point} << QStringList();
    };
    old("regular", "-8.611, 41.146, \"Ponto A\"", "-8.611|41.146|Ponto A|1");
    old("further fields ignored", "-8.611, 41.146, \"Ponto A\", \"praia\"", "-8.611|41.146|Ponto A|1");
    old("comma in the name", "-8.611, 41.146, \"Cafe, bar\"", "-8.611|41.146|Cafe, bar|1");
    old("compact layout", "-8.611,41.146,\"Ponto A\"", "-8.611|41.146|Ponto A|1");
    // A name field that is there but empty stays empty. The category's name steps in only where
    // the field is missing altogether, as in the row "no name at all" below.
    old("empty name", "-8.611, 41.146, \"\"", "-8.611|41.146||1");
    old("blanks around the numbers dropped, inside the quotes kept",
        " \t-8.6 ,  41.1\t, \t\" S\xc3\xa9 \"", U("-8.6|41.1| Sé |1"));
    // The tab and the semicolon stand inside quotes, so they must not make this a tab or semicolon
    // file.
    old("tab and semicolon in the name", "1, 2, \"a\tb;c\"", "1|2|a\tb;c|1");
    old("unquoted name to the end of the line", "-8.611,41.146,Cafe, bar  \t", "-8.611|41.146|Cafe, bar|1");
    old("unquoted name empty", "1,2,  ", "1|2||1");
    old("quote inside an unquoted name", "1, 2, Cafe \"Sol\"", "1|2|Cafe \"Sol\"|1");
    old("semicolon in an unquoted name", "-8.6, 41.1, Cafe; bar", "-8.6|41.1|Cafe; bar|1");
    old("signs and integers", "+180,-90,\"x\"", "+180|-90|x|1");
    old("the range's ends with decimals", "-180.000, 90.0000, \"x\"", "-180.000|90.0000|x|1");
    old("doubled quote in a quoted name", "-8.6, 41.1, \"Caf\xc3\xa9 \"\"O Pescador\"\"\"",
        U("-8.6|41.1|Café \"O Pescador\"|1"));
    // A third number is a name, not a sign of decimal commas: both coordinates already have their
    // decimal points.
    old("a number as the name", "-8.6, 41.1, 50", "-8.6|41.1|50|1");
    old("no name at all", "-8.6, 41.1", "-8.6|41.1|Radares 1|1");
    // The byte E9 followed by a space is not valid UTF-8, so the text is read as Windows-1252,
    // where 96 is a dash, 93 and 94 are curly quotes and 80 is the euro sign. The literal is split
    // after \x93 because the b and a of "bar" would otherwise count as further hex digits.
    old("Windows-1252", "-8.6, 41.1, \"Caf\xe9 \x96 \x93" "bar\x94 \x80\"", U("-8.6|41.1|Café – “bar” €|1"));
    // Quotes keep each decimal comma apart from the separators, so nothing is ambiguous, and the
    // comma comes out as a point.
    old("quoted numbers with decimal commas", "\"-8,6\",\"41,1\",\"x\"", "-8.6|41.1|x|1");

    // Lines that give no point, after one that does.
    const auto skipped = [](const char* row, const char* line, const char* reason) {
        // The good first line is needed: a file without a single point is refused as a whole, and
        // the reason for the second line could not be seen. It also puts the tested line at number
        // 2.
        QTest::newRow(row) << QByteArray("0.5, 0.5, \"ok\"\n") + line << QStringList{"0.5|0.5|ok|1"}
                           << QStringList{U("2: ") + U(reason)};
    };
    // Once a line has given a point, a header is read like any other record, and "longitude" fails
    // as a number.
    skipped("header line", "longitude,latitude,name", NotANumberReason);
    skipped("header line in Portuguese", "Longitude, Latitude, \"Nome\"", NotANumberReason);
    skipped("no comma", "-8.611 41.146 \"x\"", NoCoordinatesReason);
    // The second field is 41.146 together with the quoted x, so it is present but no number; with
    // no comma at all, as in the row above, there is no second field.
    skipped("one comma", "-8.611, 41.146 \"x\"", NotANumberReason);
    skipped("ends at the first comma", "-8.611,", NoCoordinatesReason);
    skipped("no closing quote", "-8.611, 41.146, \"Ponto A", UnclosedQuoteReason);
    skipped("opening quote only", "-8.611, 41.146, \"", UnclosedQuoteReason);
    skipped("empty longitude", ", 41.146, \"x\"", NoCoordinatesReason);
    skipped("empty latitude", "1,,2, \"x\"", NoCoordinatesReason);
    skipped("decimal commas", "-8,611, 41,146, \"x\"", AmbiguousDecimalCommaReason);
    // Cut at every comma this would be a valid point at longitude -8 and latitude 6 with the name
    // 41.15. The range check cannot catch that, so the line has to be skipped as ambiguous.
    skipped("decimal comma before a name", "-8,6, 41.15, \"Praia\"", AmbiguousDecimalCommaReason);
    skipped("decimal comma without a name", "-8,6", AmbiguousDecimalCommaReason);
    skipped("longitude beyond 180", "180.0001, 41.1, \"x\"", OutOfRangeReason);
    skipped("latitude beyond 90", "-8.6, -90.5, \"x\"", OutOfRangeReason);
    skipped("coordinates swapped out of range", "41.146, -100, \"x\"", OutOfRangeReason);
    skipped("point without digits after it", "-8., 41.1, \"x\"", NotANumberReason);
    skipped("point without digits before it", "-8.6, .5, \"x\"", NotANumberReason);
    skipped("exponent", "1e1, 41.1, \"x\"", NotANumberReason);
    skipped("two signs", "--8.6, 41.1, \"x\"", NotANumberReason);
    skipped("not a number", "nan, inf, \"x\"", NotANumberReason);
    skipped("space inside a number", "-8 .6, 41.1, \"x\"", NotANumberReason);
    skipped("degree sign", "-8.6\xc2\xb0, 41.1, \"x\"", NotANumberReason);
    // Text after the closing quote stays part of the field, which is then no number.
    skipped("unquoted decimal comma in a comma file", "-8.6, \"41.1\"x, \"x\"", NotANumberReason);

    // Once listed as skipped; a blank line is no record at all now.
    QTest::newRow("only spaces") << QByteArray("0.5, 0.5, \"ok\"\n   \t") << QStringList{"0.5|0.5|ok|1"}
                                 << QStringList();
    // The first line holds usable coordinates, so it is a record and not a header, even though its
    // name resembles a column's.
    QTest::newRow("a first name that is a column's name")
        << QByteArray("-8.6, 41.1, \"Position 1\"\n-8.7, 41.2, lat lon\n")
        << QStringList{"-8.6|41.1|Position 1|1", "-8.7|41.2|lat lon|2"} << QStringList();
    QTest::newRow("rows of commas")
        << QByteArray("-8.6, 41.1, A\r\n,,\r\n , ,\r\n-8.7, 41.2, B\r\n")
        << QStringList{"-8.6|41.1|A|1", "-8.7|41.2|B|4"} << QStringList();
    // The mark settles the encoding as UTF-8, so the stray E9 becomes the replacement character
    // instead of the é it would be in Windows-1252.
    QTest::newRow("a byte-order mark before bytes that are no UTF-8")
        << QByteArray("\xef\xbb\xbfnome;lat;lon\nCaf\xe9;41,1;-8,6\n")
        << QStringList{U("-8.6|41.1|Caf\uFFFD|2")} << QStringList();
    QTest::newRow("blank lines and a title line")
        << QByteArray("Radares fixos 2024\r\n\r\n  \t\r\n-8.6, 41.1, \"A\"\r\n\r\n-8.7, 41.2, \"B\"\r\n")
        << QStringList{"-8.6|41.1|A|4", "-8.7|41.2|B|6"} << QStringList{U("1: sem coordenadas")};
    // The header need not be the first line. The titles above it are reported as skipped, and the
    // semicolons are still found although the titles have none.
    QTest::newRow("title lines above a header")
        << QByteArray("Radares de Portugal\r\nActualizado em 2026\r\n\r\nNome;Lat;Lon\r\nA;41,1;-8,6\r\n")
        << QStringList{"-8.6|41.1|A|5"} << QStringList{U("1: sem coordenadas"), U("2: sem coordenadas")};
    // The name takes the rest of the line, so "Cafe, bar" stays whole under a header of three
    // columns. In the next line -8,6,41,15 could be cut in more than one way.
    QTest::newRow("an old header over old lines")
        << QByteArray("longitude,latitude,name\n-8.611,41.146,Cafe, bar\n-8,6,41,15,Praia\n")
        << QStringList{"-8.611|41.146|Cafe, bar|2"} << QStringList{U("3: vírgula decimal ambígua")};
    // With semicolons between the fields a comma can only be a decimal comma. An unquoted name
    // ends at the next semicolon here, so "extra" is dropped.
    QTest::newRow("semicolons and decimal commas without a header")
        << QByteArray("-8,611;41,146;Ponto A;extra\r\n-9;38,7;\"Sol; mar\"\r\n")
        << QStringList{"-8.611|41.146|Ponto A|1", "-9|38.7|Sol; mar|2"} << QStringList();
    QTest::newRow("tabs without a header")
        << QByteArray("-8.6\t41.1\tPraia\n-8,7\t41,2\n")
        << QStringList{"-8.6|41.1|Praia|1", "-8.7|41.2|Radares 2|2"} << QStringList();

    // Spreadsheets' exports.
    QTest::newRow("Excel pt-PT: semicolons, decimal commas, Windows-1252, CR LF")
        << Windows1252("Nome;Latitude;Longitude;Morada\r\n"
                       "Caf\xe9 \x93O Pescador\x94;41,15;-8,61;Rua \x96 1\r\n"
                       "Posto \x80;38,7;-9,1;\r\n"
                       ";;;\r\n"
                       "\"Bar; Sol\";\"39,211417\";-8,0;\r\n")
        << QStringList{U("-8.61|41.15|Café “O Pescador”|2"), U("-9.1|38.7|Posto €|3"),
                       "-8.0|39.211417|Bar; Sol|5"}
        << QStringList();
    QTest::newRow("Excel Texto Unicode: UTF-16 LE, tabs")
        << Utf16LeWithMark(U("Nome\tLongitude\tLatitude\r\nPraia da Luz\t-8,72\t37,09\r\nSé\t-8,61\t41,14\r\n"))
        << QStringList{"-8.72|37.09|Praia da Luz|2", U("-8.61|41.14|Sé|3")} << QStringList();
    QTest::newRow("UTF-16 BE")
        << Utf16BeWithMark(U("-8.6, 41.1, \"Ç\"\n"))
        << QStringList{U("-8.6|41.1|Ç|1")} << QStringList();
    QTest::newRow("LibreOffice: every text quoted")
        << QByteArray("\"name\",\"lon\",\"lat\"\n\"Caf\xc3\xa9 \"\"O Pescador\"\"\",\"-8.61\",\"41.15\"\n"
                      "\"Bar, Sol\",-8.62,41.16\n")
        << QStringList{U("-8.61|41.15|Café \"O Pescador\"|2"), "-8.62|41.16|Bar, Sol|3"} << QStringList();
    QTest::newRow("Google Sheets: a line break in a quoted field")
        << QByteArray("Name,Latitude,Longitude,Description\r\n"
                      "\"Bar, Sol\",41.15,-8.61,\"linha 1\r\nlinha 2\"\r\n"
                      "\"Dois\r\nnomes\",41.2,-8.7,\r\n"
                      "Fim,41.3,-8.8,\r\n")
        << QStringList{"-8.61|41.15|Bar, Sol|2", "-8.7|41.2|Dois nomes|4", "-8.8|41.3|Fim|6"}
        << QStringList();
    QTest::newRow("Numbers: CR line ends")
        << QByteArray("Nome;Lat;Lon\r\"S\xc3\xa9\";41,14;-8,61\rRibeira;41,1;-8,6\r")
        << QStringList{U("-8.61|41.14|Sé|2"), "-8.6|41.1|Ribeira|3"} << QStringList();
    // The mark must not become part of the first header name, or the name column would not be
    // recognised.
    QTest::newRow("UTF-8 byte-order mark before a German header")
        << QByteArray("\xef\xbb\xbf" "Bezeichnung;L\xc3\xa4ngengrad;Breitengrad\n"
                      "Dom;6,958;50,941\n")
        << QStringList{"6.958|50.941|Dom|2"} << QStringList();

    // Headers in several languages and orders.
    QTest::newRow("latitude first, a photo column")
        << QByteArray("latitude,longitude,photo\n41.15,-8.61,a.jpg\n38.7,-9.1,b.jpg\n")
        << QStringList{"-8.61|41.15|Radares 1|2", "-9.1|38.7|Radares 2|3"} << QStringList();
    QTest::newRow("Portuguese, units in the names")
        << QByteArray("Designa\xc3\xa7\xc3\xa3o;Longitude (WGS84);Latitude (WGS84)\nTorre;-8,61;41,14\n")
        << QStringList{"-8.61|41.14|Torre|2"} << QStringList();
    QTest::newRow("Spanish")
        << QByteArray("id,nombre,latitud,longitud\n7,Gasolinera Sol,40.41,-3.70\n")
        << QStringList{"-3.70|40.41|Gasolinera Sol|2"} << QStringList();
    // Both "Titre" and "Nom" can be the name; the first of them is taken.
    QTest::newRow("French")
        << QByteArray("Titre;Nom;Latitude;Longitude\nAire;Camping du Lac;45,1;5,9\n")
        << QStringList{"5.9|45.1|Aire|2"} << QStringList();
    QTest::newRow("Italian")
        << QByteArray("denominazione;latitudine;longitudine\n\"Parcheggio \"\"Centro\"\"\";45,46;9,19\n")
        << QStringList{"9.19|45.46|Parcheggio \"Centro\"|2"} << QStringList();
    QTest::newRow("English, short names, a name column by suffix")
        << QByteArray("code,lat,lng,station_name\nA1,51.5,-0.12,Charing Cross\n")
        << QStringList{"-0.12|51.5|Charing Cross|2"} << QStringList();
    QTest::newRow("x and y, numbered and named columns")
        << QByteArray("Name_of_Building,lon punto,lat1\n\"Hall\",4.9,52.37\n")
        << QStringList{"4.9|52.37|Hall|2"} << QStringList();
    // X and Y would do as coordinate columns on their own, but columns named as longitude and
    // latitude go before them.
    QTest::newRow("metres beside degrees: the degrees")
        << QByteArray("X;Y;Longitude;Latitude;Nome\n-41234,5;165432,1;-8,61;41,15;Sé\n")
        << QStringList{U("-8.61|41.15|Sé|2")} << QStringList();
    QTest::newRow("Dutch, quoted header names with blanks")
        << QByteArray("\" naam \";\"Lengtegraad\";\"Breedtegraad\"\nDam;4,89;52,37\n")
        << QStringList{"4.89|52.37|Dam|2"} << QStringList();
    // One column holds both values, latitude first, so "41.15, -8.61" becomes longitude -8.61. An
    // empty position has no coordinates, while a single value in it is no number.
    QTest::newRow("a Geo Point column")
        << QByteArray("Nome;Geo Point;Tipo\nParque A;41.15, -8.61;X\nParque B;;Y\nParque C;41.1;Z\n")
        << QStringList{"-8.61|41.15|Parque A|2"}
        << QStringList{U("3: sem coordenadas"), U("4: não é um número")};
    QTest::newRow("a quoted position in a comma file")
        << QByteArray("name,coordinates\n\"Cais\",\"41.14,-8.61\"\n")
        << QStringList{"-8.61|41.14|Cais|2"} << QStringList();
    QTest::newRow("header: records that give no point")
        << QByteArray("nome;lat;lon\n\"A;41;-8\nB;41,1;-8,1\nC;;-8\nD;91;-8\nE;x;-8\n")
        << QStringList{"-8.1|41.1|B|3"}
        << QStringList{U("2: aspas por fechar"), U("4: sem coordenadas"), U("5: fora dos limites"),
                       U("6: não é um número")};
    // The first record has five fields for three columns, so it cannot be told which commas are
    // decimal ones.
    QTest::newRow("header: decimal commas between commas")
        << QByteArray("name,lon,lat\nPraia,-8,6,41,15\nSol,-8.6,41.2\n")
        << QStringList{"-8.6|41.2|Sol|3"} << QStringList{U("2: vírgula decimal ambígua")};
}

void CsvReaderTest::readsTheFilesPeopleHave()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, points);
    QFETCH(QStringList, skipped);
    const WorkDir work;
    WriteFileBytes("Radares.csv", csv);

    const CategoryPoints read = ReadCategoryFile("Radares.csv", QString::fromLatin1(Category));
    // Compared before the lists, so that a refused file fails with its message and not just with
    // missing points.
    QCOMPARE(read.refusal, QString());
    QStringList readPoints;
    for (const CsvPoint& point : read.points) {
        readPoints.append(PointText(point));
        QCOMPARE(point.longitude, point.longitudeText.toDouble());
        QCOMPARE(point.latitude, point.latitudeText.toDouble());
    }
    // Whole lists are compared, which fixes the order and the number of points as well.
    QCOMPARE(readPoints, points);
    QStringList readSkipped;
    for (const CsvSkippedRecord& record : read.skipped)
        readSkipped.append(QStringLiteral("%1: %2").arg(record.line).arg(record.reason));
    QCOMPARE(readSkipped, skipped);
}

void CsvReaderTest::refusesWhatItCannotPlace_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("refusal");

    // The last row, 12 and 34, would pass as degrees, but the other two are far out of range and
    // the file is refused whole. A single bad row among good ones is only skipped, as D with 91 in
    // the other table.
    QTest::newRow("projected metres")
        << QByteArray("nome;x;y\nA;-41234,5;165432,1\nB;-40000;160000\nC;12;34\n")
        << U("O ficheiro \"Radares.csv\" não tem coordenadas em graus (colunas \"x\" e \"y\"). Nada foi alterado.");
    QTest::newRow("pixels in a position column")
        << QByteArray("name,position\nA,\"420, 1310\"\nB,\"80, 20\"\nC,\"500, 900\"\n")
        << U("O ficheiro \"Radares.csv\" não tem coordenadas em graus (coluna \"position\"). Nada foi alterado.");
    // Without a header the message names the columns by position. The last line is a possible
    // point and is given up with the rest.
    QTest::newRow("metres without a header")
        << QByteArray("500, 600, \"a\"\n700, 800, \"b\"\n-8.6, 41.1, \"c\"\n")
        << U("O ficheiro \"Radares.csv\" não tem coordenadas em graus (primeira e segunda colunas). Nada foi "
             "alterado.");
    QTest::newRow("columns that are no position")
        << QByteArray("id;codigo;descricao\n1;2;3\n")
        << U("O ficheiro \"Radares.csv\" tem colunas que o Farovi não reconhece (\"id\", \"codigo\", "
             "\"descricao\"). Nada foi alterado.");
    // One coordinate column is not enough, and 41.1 under "altura" is not taken for the latitude
    // although it would fit.
    QTest::newRow("a longitude without a latitude")
        << QByteArray("nome,longitude,altura\nA,-8.6,41.1\n")
        << U("O ficheiro \"Radares.csv\" tem colunas que o Farovi não reconhece (\"nome\", \"longitude\", "
             "\"altura\"). Nada foi alterado.");
    QTest::newRow("empty file") << QByteArray()
                                << U("O ficheiro \"Radares.csv\" não tem nenhum ponto que se possa ler. Nada foi "
                                     "alterado.");
    // Each line alone would only be skipped; with no point left the file is refused.
    QTest::newRow("only a title and bad lines")
        << QByteArray("Radares\n-8,6, 41,1\nx, y\n")
        << U("O ficheiro \"Radares.csv\" não tem nenhum ponto que se possa ler. Nada foi alterado.");
    QTest::newRow("a header and nothing else")
        << QByteArray("lat;lon;nome\r\n")
        << U("O ficheiro \"Radares.csv\" não tem nenhum ponto que se possa ler. Nada foi alterado.");
}

void CsvReaderTest::refusesWhatItCannotPlace()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, refusal);
    const WorkDir work;
    WriteFileBytes("Radares.csv", csv);

    const CategoryPoints read = ReadCategoryFile("Radares.csv", QString::fromLatin1(Category));
    QVERIFY(read.Refused());
    QCOMPARE(read.refusal, refusal);
    // A refusal must leave no points behind, including those from rows that were in range by
    // themselves.
    QVERIFY(read.points.isEmpty());
}

void CsvReaderTest::aFileThatCannotBeReadIsRefused()
{
    const WorkDir work;
    // A directory of that name exists but cannot be read as a file, which makes opening fail
    // without changing any permissions.
    QVERIFY(QDir().mkdir("Radares.csv"));
    const CategoryPoints read = ReadCategoryFile("Radares.csv", QString::fromLatin1(Category));
    // The text between the brackets is the reason for the failure and may differ between systems,
    // so only the message around it is checked.
    QVERIFY(read.refusal.startsWith(U("Não foi possível ler o ficheiro \"Radares.csv\" (")));
    QVERIFY(read.refusal.endsWith(U("). Nada foi alterado.")));
    QVERIFY(read.points.isEmpty());
}

// The record's number counts the records, the skipped ones too, not the lines.
void CsvReaderTest::pointsWithoutANameAreNamedAfterTheCategory()
{
    const WorkDir work;
    // Four records count: 41,1 is number 1, x is 2, the quoted text over two lines is 3 and 41,2
    // is 4. The blank line and the row of semicolons are no records, so the two points are named 1
    // and 4.
    WriteFileBytes("a.csv", "lat;lon\n\n41,1;-8,6\n;;\nx;-8\n\"Multi\nlinha\";-8\n41,2;-8,7\n");
    // The %2 in the category's name must come out unchanged; it would be lost if the name were
    // used as a pattern for QString::arg and the number put in its place.
    const CategoryPoints read = ReadCategoryFile("a.csv", U("Radar 100%2 é"));
    QStringList names;
    for (const CsvPoint& point : read.points)
        names.append(point.name);
    QCOMPARE(names, (QStringList{U("Radar 100%2 é 1"), U("Radar 100%2 é 4")}));
}

QTEST_APPLESS_MAIN(CsvReaderTest)
#include "csv_reader_test.moc"
