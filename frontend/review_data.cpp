/*
 * Works out what an update does to the database, as counts, names and positions. Replaced groups
 * are marked first, in a list parallel to groups, and the walk over groups needs those marks for
 * its "after" totals. The categories that have points are then added as new groups.
 */
#include "review_data.h"

#include "decoded_kml.h"

ReviewData MakeReviewData(const QList<ReviewCategory>& categories, const QList<DecodedGroup>& groups,
                          const QList<QList<qsizetype>>& replacedGroups)
{
    ReviewData review;
    review.categories = categories;
    QList<bool> kept(groups.size(), true);
    for (const QList<qsizetype>& sim : replacedGroups) {
        ReplacedGroup replaced;
        for (qsizetype index : sim) {
            if (index < 0 || index >= groups.size())
                continue;
            kept[index] = false;
            if (replaced.name.isEmpty())
                replaced.name = groups[index].name;
            for (const DecodedPoint& point : groups[index].points)
                replaced.pointNames.append(point.name);
        }
        review.replaced.append(replaced);
    }
    // Groups of 3, 0 and 5 points, the last replaced by a category of 4, give 2 groups and 8
    // points before, 2 groups and 7 points after.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype points = groups[i].points.size();
        if (points == 0)
            continue;
        ++review.groupsBefore;
        review.pointsBefore += int(points);
        if (!kept[i])
            continue;
        ++review.groupsAfter;
        review.pointsAfter += int(points);
        for (const DecodedPoint& point : groups[i].points) {
            bool longitudeRead = false;
            bool latitudeRead = false;
            const GeoPosition position{point.longitudeText.toDouble(&longitudeRead),
                                       point.latitudeText.toDouble(&latitudeRead)};
            // A point whose texts are not both numbers still counts in the totals, but has no
            // position to draw.
            if (longitudeRead && latitudeRead)
                review.databasePoints.append(position);
        }
    }
    for (const ReviewCategory& category : categories) {
        if (category.read.points.isEmpty())
            continue;
        ++review.groupsAfter;
        review.pointsAfter += int(category.read.points.size());
    }
    return review;
}
