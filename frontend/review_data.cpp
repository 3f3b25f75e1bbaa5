#include "review_data.h"

#include "kml_groups.h"

ReviewData MakeReviewData(const QList<ReviewCategory>& categories, const QList<KmlGroup>& groups,
                          const QList<QByteArray>& replacedNames)
{
    ReviewData review;
    review.categories = categories;
    for (const QByteArray& replacedName : replacedNames) {
        // Every group of that name goes, as the replacement removes them all.
        ReplacedGroup replaced;
        bool found = false;
        for (const KmlGroup& group : groups) {
            if (group.escapedName != replacedName)
                continue;
            found = true;
            replaced.name = group.name;
            replaced.pointNames += group.pointNames;
        }
        if (found)
            review.replaced.append(replaced);
    }
    for (const KmlGroup& group : groups) {
        ++review.groupsBefore;
        review.pointsBefore += int(group.pointNames.size());
        if (replacedNames.contains(group.escapedName))
            continue;
        ++review.groupsAfter;
        review.pointsAfter += int(group.pointNames.size());
        review.databasePoints += group.positions;
    }
    for (const ReviewCategory& category : categories) {
        if (category.read.points.isEmpty())
            continue;
        ++review.groupsAfter;
        review.pointsAfter += int(category.read.points.size());
    }
    return review;
}
