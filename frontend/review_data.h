#ifndef FAROVI_REVIEW_DATA_H
#define FAROVI_REVIEW_DATA_H

#include <QList>
#include <QString>
#include <QStringList>

#include "csv_reader.h"

// A position in decimal degrees.
struct GeoPosition {
    double longitude = 0;
    double latitude = 0;
};

// One category as the review shows it: what its CSV file gave.
struct ReviewCategory {
    QString name;
    // The CSV file's name, as shown to the user ("Praias.csv").
    QString fileName;
    CategoryPoints read;
};

// A group of the database that a category replaces ("Sim"), with the names
// of its points, which go.
struct ReplacedGroup {
    QString name;
    QStringList pointNames;
};

// Everything the review window shows, as plain data: the window reads
// nothing from the files itself. The caller keeps it alive while the window
// is open; Qt's lists share their items, so a copy of a million points costs
// nothing until one side changes it.
struct ReviewData {
    QList<ReviewCategory> categories;
    // The points of the groups the update keeps, drawn in grey.
    QList<GeoPosition> databasePoints;
    // Groups and points in the database before the update and after it.
    int groupsBefore = 0;
    int pointsBefore = 0;
    int groupsAfter = 0;
    int pointsAfter = 0;
    // One entry per "Sim", in the order asked.
    QList<ReplacedGroup> replaced;
};

struct DecodedGroup;

// The review of an update: the categories over the groups of the cut file
// (groups, before any is replaced); replacedGroups holds, for each "Sim" in
// the order asked, the indexes in groups of the groups it replaces. The
// encoder makes a group of every folder that holds placemarks, so a category
// or group without points adds no group.
ReviewData MakeReviewData(const QList<ReviewCategory>& categories, const QList<DecodedGroup>& groups,
                          const QList<QList<qsizetype>>& replacedGroups);

#endif
