#ifndef FAROVI_KML_GROUPS_H
#define FAROVI_KML_GROUPS_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "review_data.h"

// One folder of a KML file laid out one element per line, as the decoder
// writes it (and the cut leaves it): its name and its placemarks' names and
// positions.
struct KmlGroup {
    // The name as the file holds it, markup escaped: what the front end
    // compares category names with.
    QByteArray escapedName;
    QString name;
    QStringList pointNames;
    // One per placemark that has coordinates.
    QList<GeoPosition> positions;
};

// The folders of the file that hold placemarks, in file order (the outer
// folder "iGO POI" holds none itself); empty when the file cannot be read.
QList<KmlGroup> ReadKmlGroups(const QByteArray& fileName);

#endif
