#ifndef FAROVI_DECODED_KML_H
#define FAROVI_DECODED_KML_H

#include <QByteArray>
#include <QList>
#include <QString>

// One placemark of a decoded group: its name (markup unescaped) and its
// coordinates as the decoder wrote them.
struct DecodedPoint {
    QString name;
    QByteArray longitudeText;
    QByteArray latitudeText;
};

struct DecodedGroup {
    QString name;  // markup unescaped
    QList<DecodedPoint> points;
};

// The groups of a KML file in the decoder's fixed layout, in the file's
// order, read in one pass: a group is a "  <Folder>" line followed by its
// "    <name>" line, its placemarks and "  </Folder>"; whatever else the file
// holds (the outer folder, an edited line) belongs to no group.
class DecodedKml {
public:
    // False, with Failure(), when the file cannot be read.
    bool Read(const QByteArray& fileName);

    const QList<DecodedGroup>& Groups() const { return groups; }
    QString Failure() const { return failure; }

private:
    QList<DecodedGroup> groups;
    QString failure;
};

// The name of a "<name>...</name>" line, markup unescaped.
QString DecodedName(const QByteArray& line);

#endif
