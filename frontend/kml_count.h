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
    // Touches nothing but this object, so it may run on a thread of its own.
    bool CountFile(const QByteArray& fileName);
    // Takes off one placemark of the folder of that name (one that the
    // encoder skipped); when no folder has the name, one of another folder.
    void TakeOffSkipped(const QString& folderName);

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

// The folder named in an encoder's line about a placemark that it skipped;
// false for every other line.
bool SkippedPlacemarkFolder(const QString& line, QString* folderName);

#endif
