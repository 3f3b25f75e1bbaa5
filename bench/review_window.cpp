// Farovi's review of the points, timed with a million points: how long the
// window takes to open (the flags checked, the tables and pictures made, the
// window shown and its picture painted once) and how long one redraw of the
// picture takes, on the offscreen platform.
//
// Usage: lumtra_bench_review [RUNS]   (default 5 timed runs after a warm-up)
// Prints one line per case and run, then one table of medians and maxima:
//   case=one run=1 points=1000000 database=1000000 open=... redraw=... redraw_max=... select=... scroll=...
// Times in seconds. The goals: open at most 2 s, a redraw at most 0.5 s;
// exits 1 when a median misses one.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "decoded_kml.h"
#include "point_map.h"
#include "review_dialog.h"

namespace {

constexpr int Million = 1000000;
constexpr double OpenGoal = 2.0;
constexpr double RedrawGoal = 0.5;
constexpr int Redraws = 5;

// Points spread over mainland Portugal, with a fixed seed; one point in
// 10,000 at 0,0 and one in 10,000 with its columns swapped, so that the
// flags have work too.
QList<CsvPoint> GeneratedPoints(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> longitude(-9.5, -6.2);
    std::uniform_real_distribution<double> latitude(37.0, 42.1);
    QList<CsvPoint> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        CsvPoint point;
        point.longitude = longitude(random);
        point.latitude = latitude(random);
        if (i % 10000 == 1)
            point.longitude = point.latitude = 0;
        else if (i % 10000 == 2)
            std::swap(point.longitude, point.latitude);
        point.longitudeText = QByteArray::number(point.longitude, 'f', 6);
        point.latitudeText = QByteArray::number(point.latitude, 'f', 6);
        point.name = QStringLiteral("Ponto %1").arg(i);
        point.line = i + 1;
        points.append(point);
    }
    return points;
}

QList<GeoPosition> GeneratedDatabase(int count)
{
    QList<GeoPosition> positions;
    positions.reserve(count);
    for (const CsvPoint& point : GeneratedPoints(count, 7))
        positions.append({point.longitude, point.latitude});
    return positions;
}

// The decoder's layout of a database of count points in 100 groups.
bool WriteDecodedKml(const QString& path, const QList<GeoPosition>& positions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n<Folder>\r\n<name>iGO POI</name>\r\n";
    const qsizetype perGroup = positions.size() / 100;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        if (i % perGroup == 0) {
            if (i > 0)
                text += "  </Folder>\r\n";
            text += "  <Folder>\r\n    <name>Grupo " + QByteArray::number(i / perGroup) + "</name>\r\n";
        }
        text += "    <Placemark>\r\n      <name>Ponto " + QByteArray::number(i) +
                "</name>\r\n      <description></description>\r\n      <Point>\r\n        <coordinates>" +
                QByteArray::number(positions[i].longitude, 'f', 6) + "," +
                QByteArray::number(positions[i].latitude, 'f', 6) +
                ",0</coordinates>\r\n      </Point>\r\n    </Placemark>\r\n";
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    text += "  </Folder>\r\n";
    return file.write(text) == text.size() && file.flush();
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Timing {
    double open = 0;
    double redraw = 0;     // median of the redraws of one run
    double redrawMax = 0;  // the slowest of them
    double select = 0;     // a row selected: the picture redrawn with its mark
    double scroll = 0;     // the table scrolled to its last row and painted
};

double Seconds(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

Timing TimeOnce(const ReviewData& data)
{
    Timing timing;
    QElapsedTimer clock;
    clock.start();
    ReviewDialog dialog(data);
    PointMap* map = dialog.MapOf(0);
    PaintCounter counter;
    map->installEventFilter(&counter);
    dialog.show();
    while (counter.paints == 0 && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    timing.open = Seconds(clock);

    std::vector<double> redraws;
    for (int i = 0; i < Redraws; ++i) {
        clock.restart();
        map->repaint();
        redraws.push_back(Seconds(clock));
    }
    std::sort(redraws.begin(), redraws.end());
    timing.redraw = redraws[redraws.size() / 2];
    timing.redrawMax = redraws.back();

    QTableView* table = dialog.TableOf(0);
    clock.restart();
    table->selectRow(table->model()->rowCount() / 2);
    map->repaint();
    timing.select = Seconds(clock);

    clock.restart();
    table->scrollToBottom();
    table->viewport()->repaint();
    timing.scroll = Seconds(clock);
    map->removeEventFilter(&counter);
    return timing;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Farovi"));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const QList<GeoPosition> database = GeneratedDatabase(Million);
    struct Case {
        const char* name;
        ReviewData data;
    };
    std::vector<Case> cases;
    {
        // One category of a million points over a database of a million.
        ReviewData one;
        one.categories.append({QStringLiteral("Grande"), QStringLiteral("Grande.csv"), {}});
        one.categories[0].read.points = GeneratedPoints(Million, 1);
        one.databasePoints = database;
        cases.push_back({"one", one});
        // Ten categories of 100,000 points each over the same database.
        ReviewData ten;
        for (int i = 0; i < 10; ++i) {
            const QString name = QStringLiteral("Categoria%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            ten.categories.append({name, name + QStringLiteral(".csv"), {}});
            ten.categories[i].read.points = GeneratedPoints(Million / 10, unsigned(10 + i));
        }
        ten.databasePoints = database;
        cases.push_back({"ten", ten});
    }

    bool ok = true;
    // What the program reads before the window: the database's groups from
    // the cut KML file, and the review's data made of them.
    {
        QTemporaryDir directory;
        const QString kml = directory.filePath(QStringLiteral("igo.kml"));
        if (!WriteDecodedKml(kml, database)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(kml));
            return 2;
        }
        std::vector<double> reads;
        for (int run = 0; run <= runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            DecodedKml decoded;
            decoded.Read(QFile::encodeName(kml));
            const ReviewData data = MakeReviewData(cases.front().data.categories, decoded.Groups(), {{0}});
            const double seconds = Seconds(clock);
            if (data.databasePoints.size() != database.size() - database.size() / 100) {
                std::fprintf(stderr, "read %lld grey points\n", static_cast<long long>(data.databasePoints.size()));
                return 1;
            }
            if (run > 0)
                reads.push_back(seconds);
        }
        std::printf("Groups of a cut KML of %d points read, and the review's data made: %.3f s (median)\n\n",
                    Million, Median(reads));
    }
    std::printf("| case | category points | database points | open s (median, max) | redraw s (median, max) | "
                "select s | scroll s | goals |\n");
    std::printf("|------|----------------:|----------------:|---------------------:|-----------------------:|"
                "---------:|---------:|-------|\n");
    for (const Case& c : cases) {
        TimeOnce(c.data);  // warm-up
        std::vector<double> open, redraw, select, scroll;
        double openMax = 0, redrawMax = 0;
        for (int run = 0; run < runs; ++run) {
            const Timing t = TimeOnce(c.data);
            std::fprintf(stderr, "case=%s run=%d open=%.3f redraw=%.4f redraw_max=%.4f select=%.4f scroll=%.4f\n",
                         c.name, run + 1, t.open, t.redraw, t.redrawMax, t.select, t.scroll);
            open.push_back(t.open);
            redraw.push_back(t.redraw);
            select.push_back(t.select);
            scroll.push_back(t.scroll);
            openMax = std::max(openMax, t.open);
            redrawMax = std::max(redrawMax, t.redrawMax);
        }
        qsizetype points = 0;
        for (const ReviewCategory& category : c.data.categories)
            points += category.read.points.size();
        const bool met = Median(open) <= OpenGoal && Median(redraw) <= RedrawGoal;
        ok = ok && met;
        std::printf("| %s | %lld | %lld | %.3f, %.3f | %.4f, %.4f | %.4f | %.4f | %s |\n", c.name,
                    static_cast<long long>(points), static_cast<long long>(c.data.databasePoints.size()),
                    Median(open), openMax, Median(redraw), redrawMax, Median(select), Median(scroll),
                    met ? "met" : "MISSED");
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
