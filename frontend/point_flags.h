#ifndef FAROVI_POINT_FLAGS_H
#define FAROVI_POINT_FLAGS_H

#include <QHash>
#include <QList>
#include <QString>

#include "csv_reader.h"

// Why a point of a category looks wrong. A flag warns; it refuses nothing.
enum PointFlag : quint8 {
    // At 0,0 or within kZeroTolerance degrees of it: an empty or failed cell
    // of a spreadsheet.
    AtZero = 1,
    // Farther from the category's median point than kOutlierFactor times the
    // median distance of its points to it, and farther than kOutlierMinimumKm.
    FarFromRest = 2,
    // Far from the rest, but with latitude and longitude swapped it would lie
    // within that outlier distance of the median point.
    Swapped = 4,
    // The same name and position as an earlier point of the category.
    Twin = 8,
};
using PointFlags = quint8;

inline constexpr double kZeroTolerance = 0.001;
inline constexpr double kOutlierFactor = 10;
inline constexpr double kOutlierMinimumKm = 50;

// The flags of a category's points.
struct PointCheck {
    // One entry per point, in the points' order.
    QList<PointFlags> flags;
    // For each point flagged Twin, the index of its first occurrence.
    QHash<int, int> twinOf;
    // The median point and the distance beyond which a point is far from it.
    double medianLongitude = 0;
    double medianLatitude = 0;
    double outlierKm = 0;

    int FlaggedCount() const;
};

// Checks the points of one category; the median is the median longitude and
// the median latitude of all its points, taken apart.
PointCheck CheckPoints(const QList<CsvPoint>& points);

// The reasons of a point's flags, in Portuguese, joined by "; "; empty when
// it has none. points are those that check was made of.
QString FlagReasons(const PointCheck& check, const QList<CsvPoint>& points, int index);

// The great-circle distance in km between two positions in degrees.
double DistanceKm(double latitude1, double longitude1, double latitude2, double longitude2);

#endif
