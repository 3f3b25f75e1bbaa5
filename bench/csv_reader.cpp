// Times Farovi's CSV reader on category files of 1,000,000 records in the
// layouts people have, against reading and decoding the same file alone.
//   lumtra_bench_csv_reader DIR [RUNS [RECORDS]]
// Writes the files into DIR (fixed seed), then for each: one warm-up, RUNS
// timed reads, the median wall and CPU seconds of both, and the peak
// resident memory of the process after it. Exits 1 when a file does not give
// every record as a point.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringEncoder>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "csv_reader.h"
#include "csv_text.h"

namespace {

// Builds a category file for each layout from generated points, reads it back through
// ReadCategoryFile and prints one table row of medians. A Layout carries what differs between the
// files, so main takes all of them through the same loop. The text is put together as a QString,
// turned into bytes by Encode and written under one file name that the layouts share. After each
// read by the converter's reader, the same file is read and decoded without being turned into
// points, for comparison.
struct Layout {
    const char* name;
    const char* header;  // without the line end; empty: none
    // One record: longitude, latitude (in millionths of degrees), name.
    std::function<QString(int lon, int lat, const QString& name)> record;
    const char* lineEnd;
    enum Encoding { Utf8, Windows1252, Utf16 } encoding;
};

// The sign is taken off first, because the whole part alone would lose it between -1 and 0
// degrees: -500000 gives "-0.500000". The fraction is padded to six digits, so -8050000 gives
// "-8.050000".
QString Degrees(int millionths, QChar decimal)
{
    const QString sign = millionths < 0 ? QStringLiteral("-") : QString();
    const int magnitude = std::abs(millionths);
    return sign + QString::number(magnitude / 1000000) + decimal +
           QStringLiteral("%1").arg(magnitude % 1000000, 6, 10, QLatin1Char('0'));
}

QByteArray Encode(const QString& text, Layout::Encoding encoding)
{
    if (encoding == Layout::Utf16) {
        // The byte order mark goes in front of the text. What encode returns is converted to a
        // QByteArray while the encoder it refers to still exists.
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        return encoder.encode(text);
    }
    if (encoding == Layout::Utf8)
        return text.toUtf8();
    // The names below hold only Latin-1 letters, which Windows-1252 keeps.
    return text.toLatin1();
}

double CpuSeconds()
{
    timespec t{};
    // Counts the time of all threads of the process, so it can exceed the wall time.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes. It is a high-water mark that never falls, so a row also
    // carries the peak of the layouts before it.
    return double(usage.ru_maxrss) / 1024;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // The middle of the sorted copy: of 5 values the third, of 4 the upper of the middle two. The
    // list must not be empty; main counts at least one run.
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumtra_bench_csv_reader DIR [RUNS [RECORDS]]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // atoi gives 0 for text that is not a number, which the lower bound turns into one run.
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const int records = argc > 3 ? std::max(1, atoi(argv[3])) : 1000000;
    QDir().mkpath(dir);
    QDir::setCurrent(dir);

    const std::vector<Layout> layouts = {
        {"old layout", "",
         [](int lon, int lat, const QString& name) {
             return Degrees(lon, u'.') + QStringLiteral(", ") + Degrees(lat, u'.') + QStringLiteral(", \"") + name +
                    QLatin1Char('"');
         },
         "\r\n", Layout::Utf8},
        {"Excel pt-PT", "Nome;Latitude;Longitude;Morada",
         [](int lon, int lat, const QString& name) {
             return name + QLatin1Char(';') + Degrees(lat, u',') + QLatin1Char(';') + Degrees(lon, u',') +
                    QStringLiteral(";Rua da Praia, 12");
         },
         "\r\n", Layout::Windows1252},
        {"Texto Unicode", "Nome\tLongitude\tLatitude",
         [](int lon, int lat, const QString& name) {
             return name + QLatin1Char('\t') + Degrees(lon, u',') + QLatin1Char('\t') + Degrees(lat, u',');
         },
         "\r\n", Layout::Utf16},
        {"quoted export", "\"id\",\"name\",\"lat\",\"lon\",\"description\"",
         [](int lon, int lat, const QString& name) {
             // A quote inside a quoted field is doubled, so the name field reads "Café Central 1
             // ""Sol""" in the file. The comma in the last field is text, not a separator.
             return QStringLiteral("\"7\",\"") + name + QStringLiteral(" \"\"Sol\"\"\",\"") + Degrees(lat, u'.') +
                    QStringLiteral("\",\"") + Degrees(lon, u'.') + QStringLiteral("\",\"Aberto, todo o ano\"");
         },
         "\n", Layout::Utf8},
    };
    const QStringList names = {QStringLiteral("Praia da Falésia"), QStringLiteral("Café Central"),
                               QStringLiteral("Miradouro de São Pedro"), QStringLiteral("Parque Açores")};

    std::printf("| layout        |   records |    MB | read s | CPU s | file only s | peak MB | check |\n");
    std::printf("|---------------|----------:|------:|-------:|------:|------------:|--------:|-------|\n");
    bool allOk = true;
    for (const Layout& layout : layouts) {
        // Seeded anew for each layout, so the files hold the same positions and differ only in
        // form.
        std::mt19937 random(20270102);
        std::uniform_int_distribution<int> longitude(-9500000, -6200000);
        std::uniform_int_distribution<int> latitude(36900000, 42100000);
        QString text;
        if (*layout.header != 0)
            text += QString::fromUtf8(layout.header) + QString::fromLatin1(layout.lineEnd);
        for (int i = 0; i < records; ++i) {
            text += layout.record(longitude(random), latitude(random), names[i % names.size()] + QLatin1Char(' ') +
                                                                         QString::number(i));
            text += QString::fromLatin1(layout.lineEnd);
        }
        const QByteArray bytes = Encode(text, layout.encoding);
        text.clear();
        QFile file(QStringLiteral("Categoria.csv"));
        // A short write would leave a smaller file to time, so it ends the program too.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 2;
        file.close();

        std::vector<double> wall, cpu, alone;
        bool ok = true;
        for (int run = 0; run <= runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = CpuSeconds();
            const CategoryPoints read = ReadCategoryFile("Categoria.csv", QStringLiteral("Categoria"));
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            const double cpuSeconds = CpuSeconds() - cpuStart;
            // The warm-up run is checked as well. One bad read marks the layout as failed, but its
            // remaining runs still take place.
            ok = ok && !read.Refused() && read.points.size() == records && read.skipped.isEmpty();

            timer.restart();
            QFile again(QStringLiteral("Categoria.csv"));
            again.open(QIODevice::ReadOnly);
            const QString decoded = DecodeCsvText(again.readAll());
            const double aloneSeconds = double(timer.nsecsElapsed()) / 1e9;
            ok = ok && !decoded.isEmpty();
            // The loop runs up to and including runs: with 5 there are 6 reads, of which 5 are
            // kept.
            if (run == 0)
                continue;
            wall.push_back(seconds);
            cpu.push_back(cpuSeconds);
            alone.push_back(aloneSeconds);
        }
        allOk = allOk && ok;
        std::printf("| %-13s | %9d | %5.1f | %6.3f | %5.3f | %11.3f | %7.1f | %s |\n", layout.name, records,
                    double(bytes.size()) / 1e6, Median(wall), Median(cpu), Median(alone), PeakMegabytes(),
                    ok ? "ok" : "failed");
        std::fflush(stdout);
    }
    QFile::remove(QStringLiteral("Categoria.csv"));
    return allOk ? 0 : 1;
}
