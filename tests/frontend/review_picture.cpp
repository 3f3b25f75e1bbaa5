// Draws the picture of the review window for the README and Farovi(1), on
// the offscreen platform, from the sample category files: an update of a
// database that holds Praias and Miradouros, with the categories Praias
// (replacing the group: "Sim") and Museus.
//
//   farovi_review_picture SAMPLES OUT.png
//   (from a build tree: tests/frontend/farovi_review_picture samples packaging/farovi-review.png)

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTabWidget>

#include <cstdio>

#include "decoded_kml.h"
#include "review_dialog.h"

namespace {

const QSize PictureSize(1000, 640);

// A group of the database as the decoder would give it, from a sample file.
DecodedGroup GroupOf(const QString& name, const CategoryPoints& read)
{
    DecodedGroup group;
    group.name = name;
    for (const CsvPoint& point : read.points)
        group.points.append({point.name, point.longitudeText, point.latitudeText});
    return group;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Farovi"));
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SAMPLES OUT.png\n", argv[0]);
        return 2;
    }
    const QDir samples(QString::fromLocal8Bit(argv[1]));
    const auto read = [&](const char* name) {
        return ReadCategoryFile(QFile::encodeName(samples.filePath(QString::fromLatin1(name) + ".csv")),
                                QString::fromLatin1(name));
    };
    const CategoryPoints praias = read("Praias");
    const CategoryPoints miradouros = read("Miradouros");
    const CategoryPoints museus = read("Museus");
    if (praias.points.isEmpty() || miradouros.points.isEmpty() || museus.points.isEmpty()) {
        std::fprintf(stderr, "no sample points in %s\n", argv[1]);
        return 1;
    }
    // The database's Praias as an older list: the sample's first points.
    CategoryPoints oldPraias = praias;
    oldPraias.points = praias.points.mid(0, 4);
    const QList<DecodedGroup> groups{GroupOf(QStringLiteral("Praias"), oldPraias),
                                 GroupOf(QStringLiteral("Miradouros"), miradouros)};
    const QList<ReviewCategory> categories{{QStringLiteral("Praias"), QStringLiteral("Praias.csv"), praias},
                                           {QStringLiteral("Museus"), QStringLiteral("Museus.csv"), museus}};
    const ReviewData review = MakeReviewData(categories, groups, {{0}});

    ReviewDialog dialog(review);
    dialog.resize(PictureSize);
    dialog.show();
    QApplication::processEvents();
    dialog.TableOf(0)->selectRow(3);
    QApplication::processEvents();
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!dialog.grab().save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
