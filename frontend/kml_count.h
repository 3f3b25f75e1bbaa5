#ifndef FAROVI_KML_COUNT_H
#define FAROVI_KML_COUNT_H

#include <QByteArray>
#include <QList>
#include <QString>

// What the encoder makes of a KML file laid out one element per line, as the
// front end writes it and the decoder writes the part that an update keeps:
// one group for every folder that holds placemarks, one point for every
// placemark, less the placemarks that the encoder reports as skipped.
class KmlCount {
public:
    // Counts the file's folders and placemarks; false when it cannot be read.
    bool CountFile(const QByteArray& fileName);
    // One line of the encoder's output: a "Skipping placemark" line takes
    // that placemark off its folder.
    void TakeToolLine(const QString& line);

    int Groups() const;
    int Points() const;

private:
    struct Folder {
        QString name;
        int placemarks = 0;
        int skipped = 0;
    };

    QList<Folder> folders;
};

#endif
