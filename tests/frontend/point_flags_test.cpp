#include <QtTest>

#include "csv_reader.h"
#include "point_flags.h"

// The warnings on a category's points: small categories, each with the flags
// expected of every point, written as letters: Z at 0,0, F far from the rest,
// S swapped latitude and longitude, T a twin; "." none.

namespace {

struct Given {
    double longitude;
    double latitude;
    const char* name;
};

QList<CsvPoint> PointsOf(const QList<Given>& given)
{
    QList<CsvPoint> points;
    for (const Given& g : given) {
        CsvPoint point;
        point.longitude = g.longitude;
        point.latitude = g.latitude;
        point.longitudeText = QByteArray::number(g.longitude);
        point.latitudeText = QByteArray::number(g.latitude);
        point.name = QString::fromUtf8(g.name);
        point.line = int(points.size()) + 1;
        points.append(point);
    }
    return points;
}

QString Letters(PointFlags flags)
{
    QString letters;
    if (flags & AtZero)
        letters += 'Z';
    if (flags & FarFromRest)
        letters += 'F';
    if (flags & Swapped)
        letters += 'S';
    if (flags & Twin)
        letters += 'T';
    return letters.isEmpty() ? QStringLiteral(".") : letters;
}

// Beaches of the Algarve, a few km to 80 km apart.
const QList<Given> Algarve{{-8.5371, 37.1179, "Praia da Rocha"},
                           {-8.2897, 37.0878, "Praia da Falésia"},
                           {-8.6693, 37.0906, "Praia de Dona Ana"},
                           {-8.0, 37.02, "Praia de Faro"},
                           {-7.65, 37.12, "Praia de Tavira"}};

QList<Given> AlgarveWith(std::initializer_list<Given> more)
{
    QList<Given> given = Algarve;
    given.append(more);
    return given;
}

}  // namespace

Q_DECLARE_METATYPE(QList<Given>)

class PointFlagsTest : public QObject {
    Q_OBJECT

private slots:
    void flagsTheSuspiciousPoints_data();
    void flagsTheSuspiciousPoints();
    void reasonsNameTheFlagsAndTheFirstTwin();
    void aMillionPointsAreCheckedInOnePass();
};

void PointFlagsTest::flagsTheSuspiciousPoints_data()
{
    QTest::addColumn<QList<Given>>("given");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no points") << QList<Given>{} << QStringList{};
    QTest::newRow("one point") << QList<Given>{{-8.6, 41.1, "A"}} << QStringList{"."};
    QTest::newRow("one point at 0,0 is only at 0,0") << QList<Given>{{0, 0, "A"}} << QStringList{"Z"};
    QTest::newRow("a close group, nothing flagged") << Algarve << QStringList{".", ".", ".", ".", "."};
    QTest::newRow("0,0 is at zero and far")
        << AlgarveWith({{0, 0, "Vazio"}}) << QStringList{".", ".", ".", ".", ".", "ZF"};
    QTest::newRow("within 0.001 degrees of 0,0")
        << AlgarveWith({{0.0009, -0.001, "Quase"}}) << QStringList{".", ".", ".", ".", ".", "ZF"};
    QTest::newRow("0.002 degrees off 0,0 is only far")
        << AlgarveWith({{0.002, 0, "Longe"}}) << QStringList{".", ".", ".", ".", ".", "F"};
    // Madrid: about 450 km from the beaches, many times their spread.
    QTest::newRow("an outlier") << AlgarveWith({{-3.7038, 40.4168, "Madrid"}})
                                << QStringList{".", ".", ".", ".", ".", "F"};
    // Praia da Rocha with its two columns exchanged lies in the Indian Ocean.
    QTest::newRow("swapped latitude and longitude")
        << AlgarveWith({{37.1179, -8.5371, "Praia da Rocha"}}) << QStringList{".", ".", ".", ".", ".", "FS"};
    // A longitude beyond 90 degrees cannot be a latitude.
    QTest::newRow("far, not swappable") << AlgarveWith({{151.2, -33.9, "Sydney"}})
                                        << QStringList{".", ".", ".", ".", ".", "F"};
    QTest::newRow("twin: same name and position again")
        << AlgarveWith({{-8.2897, 37.0878, "Praia da Falésia"}}) << QStringList{".", ".", ".", ".", ".", "T"};
    QTest::newRow("same name elsewhere, same place other name: no twins")
        << AlgarveWith({{-8.29, 37.0878, "Praia da Falésia"}, {-8.2897, 37.0878, "Falésia"}})
        << QStringList{".", ".", ".", ".", ".", ".", "."};
    QTest::newRow("three of a kind: the second and the third")
        << QList<Given>{{-8.6, 41.1, "A"}, {-8.6, 41.1, "A"}, {-8.6, 41.1, "A"}} << QStringList{".", "T", "T"};
    // A tight group a few hundred metres across: 30 km is over ten times
    // its spread but under 50 km, so no warning.
    QTest::newRow("under 50 km is never far")
        << QList<Given>{{-9.1302, 38.7118, "A"}, {-9.1316, 38.7163, "B"}, {-9.1340, 38.7155, "C"},
                        {-9.1330, 38.7140, "D"}, {-9.1300, 38.9800, "E"}}
        << QStringList{".", ".", ".", ".", "."};
    // Points spread over the whole country: 300 km off is within ten times
    // the median distance.
    QTest::newRow("a spread category keeps its far points")
        << QList<Given>{{-8.61, 41.15, "Porto"}, {-9.14, 38.72, "Lisboa"}, {-7.93, 37.02, "Faro"},
                        {-7.91, 38.57, "Évora"}, {-6.76, 41.81, "Bragança"}}
        << QStringList{".", ".", ".", ".", "."};
    // Half the points at 0,0 pull the median there: the flags still say so.
    QTest::newRow("many at 0,0")
        << QList<Given>{{0, 0, "A"}, {0, 0, "B"}, {0, 0, "C"}, {-8.6, 41.1, "D"}}
        << QStringList{"Z", "Z", "Z", "F"};
}

void PointFlagsTest::flagsTheSuspiciousPoints()
{
    QFETCH(QList<Given>, given);
    QFETCH(QStringList, expected);

    const PointCheck check = CheckPoints(PointsOf(given));
    QStringList actual;
    for (const PointFlags flags : check.flags)
        actual.append(Letters(flags));
    QCOMPARE(actual, expected);
    QCOMPARE(check.FlaggedCount(), int(expected.size() - expected.count(QStringLiteral("."))));
}

void PointFlagsTest::reasonsNameTheFlagsAndTheFirstTwin()
{
    const QList<CsvPoint> points =
        PointsOf(AlgarveWith({{0, 0, "Vazio"}, {37.1179, -8.5371, "Troca"}, {-8.5371, 37.1179, "Praia da Rocha"}}));
    const PointCheck check = CheckPoints(points);
    QCOMPARE(FlagReasons(check, points, 0), QString());
    QCOMPARE(FlagReasons(check, points, 5),
             QString::fromUtf8("Na posição 0,0; Longe dos outros pontos (a mais de %1 km do ponto mediano)")
                 .arg(qRound(check.outlierKm)));
    QCOMPARE(FlagReasons(check, points, 6), QString::fromUtf8("Latitude e longitude trocadas?"));
    QCOMPARE(FlagReasons(check, points, 7), QString::fromUtf8("Repetido: mesmo nome e posição que a linha 1"));
}

// Not a timing (bench/ times the window): the check must stay linear, with
// no pairwise comparison, and see the one twin among a million points.
void PointFlagsTest::aMillionPointsAreCheckedInOnePass()
{
    QList<CsvPoint> points(1000000);
    for (int i = 0; i < points.size(); ++i) {
        points[i].longitude = -9 + (i % 1000) * 0.002;
        points[i].latitude = 38 + (i / 1000) * 0.002;
        points[i].name = QStringLiteral("P");
        points[i].line = i + 1;
    }
    points.last().longitude = points.first().longitude;
    points.last().latitude = points.first().latitude;
    const PointCheck check = CheckPoints(points);
    QCOMPARE(check.FlaggedCount(), 1);
    QCOMPARE(check.flags.last(), PointFlags(Twin));
}

QTEST_GUILESS_MAIN(PointFlagsTest)
#include "point_flags_test.moc"
