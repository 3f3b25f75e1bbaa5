#ifndef FAROVI_CSV_READER_H
#define FAROVI_CSV_READER_H

#include <QByteArray>
#include <QList>
#include <QString>

// One point of a category file.
struct CsvPoint {
    // The numbers as the KML gets them: decimal, with a point.
    QByteArray longitudeText;
    QByteArray latitudeText;
    double longitude = 0;
    double latitude = 0;
    QString name;
    // The file's line on which the record starts, from 1.
    int line = 0;
};

// A record of the file that gave no point, and why.
struct CsvSkippedRecord {
    int line = 0;
    QString reason;
};

// What one category file gives. A refused file gives no points at all: its
// refusal is the whole message shown to the user, and nothing may be written.
struct CategoryPoints {
    QList<CsvPoint> points;
    QList<CsvSkippedRecord> skipped;
    QString refusal;

    bool Refused() const { return !refusal.isEmpty(); }
};

// Reads the category file fileName (a name in the local encoding, relative to
// the working directory) of the category named category, whole, in the
// layouts that spreadsheets and portals save: UTF-8, UTF-16 or Windows-1252;
// a header line naming the position (and name) columns in one of several
// languages, or none (longitude, latitude, name, as the old files); TAB,
// semicolon or comma between fields; quoted fields; decimal commas where the
// separator allows them. A point is never taken from a record that could be
// misread: the file is refused when its columns are not known, its numbers
// are mostly no degrees, no point can be read from it or it cannot be read.
// Points without a name column are named "<category> <n>".
CategoryPoints ReadCategoryFile(const QByteArray& fileName, const QString& category);

#endif
