/*
 * Marks the points of one category that are probably mistakes and words the reasons. CheckPoints
 * first finds the median point, then the distance of each point to it, and from the median of
 * those distances the limit beyond which a point is far. A single pass in list order then sets the
 * flags, which is what makes a twin refer to an earlier point. FlagReasons turns the stored result
 * into text and needs the same list of points, since twins are kept as indexes into it.
 */
#include "point_flags.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

#include "texts.h"

namespace {

constexpr double kEarthRadiusKm = 6371.0088;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180;

// Takes its own copy because nth_element reorders the values, while the caller goes on using its
// distances by point index.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + qsizetype(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 != 0)
        return upper;
    // Everything before the middle is now no larger than upper, so the largest of it is the lower
    // middle value: 1, 9, 3, 5 gives upper 5, lower 3 and the median 4.
    const double lower = *std::max_element(values.begin(), values.begin() + qsizetype(middle));
    return (lower + upper) / 2;
}

// Name and position, for finding twins: the position as the parsed numbers,
// so that "-8.61" and "-8.610" are one place.
struct TwinKey {
    QString name;
    double longitude;
    double latitude;

    bool operator==(const TwinKey& other) const
    {
        return name == other.name && longitude == other.longitude && latitude == other.latitude;
    }
};

size_t qHash(const TwinKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.longitude, key.latitude);
}

}  // namespace

double DistanceKm(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double phi1 = latitude1 * kDegreesToRadians;
    const double phi2 = latitude2 * kDegreesToRadians;
    const double halfDeltaPhi = (phi2 - phi1) / 2;
    const double halfDeltaLambda = (longitude2 - longitude1) * kDegreesToRadians / 2;
    const double a = std::sin(halfDeltaPhi) * std::sin(halfDeltaPhi) +
                     std::cos(phi1) * std::cos(phi2) * std::sin(halfDeltaLambda) * std::sin(halfDeltaLambda);
    // For positions on opposite sides of the globe rounding may push the root just above 1, where
    // asin yields NaN.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

int PointCheck::FlaggedCount() const
{
    return int(std::count_if(flags.begin(), flags.end(), [](PointFlags f) { return f != 0; }));
}

PointCheck CheckPoints(const QList<CsvPoint>& points)
{
    PointCheck check;
    const qsizetype count = points.size();
    check.flags = QList<PointFlags>(count, 0);
    if (count == 0)
        return check;

    std::vector<double> values(size_t(count), 0);
    for (qsizetype i = 0; i < count; ++i)
        values[size_t(i)] = points[i].longitude;
    check.medianLongitude = Median(values);
    for (qsizetype i = 0; i < count; ++i)
        values[size_t(i)] = points[i].latitude;
    check.medianLatitude = Median(values);

    std::vector<double> distances(size_t(count), 0);
    for (qsizetype i = 0; i < count; ++i)
        distances[size_t(i)] =
            DistanceKm(points[i].latitude, points[i].longitude, check.medianLatitude, check.medianLongitude);
    // The minimum keeps a tight cluster from flagging its own edge: a median distance of 2 km
    // would give 20 and is raised to 50, while 12 km gives 120.
    check.outlierKm = std::max(kOutlierFactor * Median(distances), kOutlierMinimumKm);

    QHash<TwinKey, int> firstOf;
    firstOf.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const CsvPoint& point = points[i];
        PointFlags& flags = check.flags[i];
        if (std::abs(point.latitude) <= kZeroTolerance && std::abs(point.longitude) <= kZeroTolerance)
            flags |= AtZero;
        if (distances[size_t(i)] > check.outlierKm) {
            flags |= FarFromRest;
            // Swapped, the longitude is the latitude: only a longitude within
            // 90 degrees can be one.
            if (std::abs(point.longitude) <= 90 &&
                DistanceKm(point.longitude, point.latitude, check.medianLatitude, check.medianLongitude) <=
                    check.outlierKm)
                flags |= Swapped;
        }
        const TwinKey key{point.name, point.longitude, point.latitude};
        const auto first = firstOf.constFind(key);
        if (first == firstOf.constEnd()) {
            firstOf.insert(key, int(i));
        } else {
            flags |= Twin;
            // Only the first occurrence is in the hash, so with equal points at 0, 4 and 7 both
            // later ones refer to 0.
            check.twinOf.insert(int(i), first.value());
        }
    }
    return check;
}

QString FlagReasons(const PointCheck& check, const QList<CsvPoint>& points, int index)
{
    const PointFlags flags = check.flags.value(index);
    if (flags == 0)
        return QString();
    QStringList reasons;
    if (flags & AtZero)
        reasons.append(QString::fromUtf8(FlagAtZeroText));
    // Swapped is set only together with FarFromRest; the more exact reason stands for both.
    if (flags & Swapped)
        reasons.append(QString::fromUtf8(FlagSwappedText));
    else if (flags & FarFromRest)
        reasons.append(QString::fromUtf8(FlagFarText).arg(qRound(check.outlierKm)));
    if (flags & Twin)
        reasons.append(QString::fromUtf8(FlagTwinText).arg(points.value(check.twinOf.value(index)).line));
    return reasons.join(QStringLiteral("; "));
}
