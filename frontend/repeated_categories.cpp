#include <QFile>

#include "category_name.h"
#include "decoded_kml.h"
#include "decoded_layout.h"
#include "form1.h"
#include "platform/quiet_files.h"
#include "platform/user_dialogs.h"
#include "texts.h"
#include "working_files.h"

// The decoder writes each group as "  <Folder>", its name line, its
// placemarks (indented further) and "  </Folder>"; DecodedKml reads the
// groups in that layout, and the rewrite below counts them the same way.

namespace {

using DecodedLayout::kGroupEnd;
using DecodedLayout::kGroupNameStart;
using DecodedLayout::kGroupStart;
// What becomes of a group of the cut file, unless a category's points take
// its place.
constexpr int kKeepGroup = -1;
constexpr int kRemoveGroup = -2;

}  // namespace

bool TForm1::ReadDatabaseGroups(QString* reason)
{
    DatabaseGroups = DecodedKml();
    if (UpdateMode == 0 || DatabaseGroups.Read(KmlFileName))
        return true;
    *reason = QFile::decodeName(KmlFileName) + QStringLiteral(": ") + DatabaseGroups.Failure();
    return false;
}

bool TForm1::ReplaceRepeatedCategories(QString* reason)
{
    writtenInPlace = QList<bool>(CategoryCount, false);
    ReplacedGroups.clear();
    if (UpdateMode == 0)
        return true;
    const QList<DecodedGroup>& groups = DatabaseGroups.Groups();
    QList<int> groupCategory(groups.size(), kKeepGroup);
    bool anyReplaced = false;
    for (qint32 i = 0; i < CategoryCount; ++i) {
        // Every group of the name counts: an earlier run may have stored
        // one category as several groups. The first keeps its place and
        // gets the points; the others go.
        const QString typed = QString::fromLocal8Bit(CategoryNames[i]);
        QList<qsizetype> matching;
        qsizetype points = 0;
        for (qsizetype group = 0; group < groups.size(); ++group) {
            if (groupCategory[group] == kKeepGroup && SameCategoryName(groups[group].name, typed)) {
                matching.append(group);
                points += groups[group].points.size();
            }
        }
        // A category without points replaces nothing: its group keeps its own.
        if (matching.isEmpty() || CategoryFiles[i].points.isEmpty())
            continue;
        const QString question = QString::fromUtf8(ReplaceCountedQuestion)
                                     .arg(groups[matching.first()].name)
                                     .arg(points)
                                     .arg(CategoryFiles[i].points.size())
                                     .arg(QFile::decodeName(CategoryFileName(CategoryNames[i])));
        if (!dialogs.AskYesNo(question))
            continue;
        groupCategory[matching.first()] = i;
        for (qsizetype m = 1; m < matching.size(); ++m)
            groupCategory[matching[m]] = kRemoveGroup;
        writtenInPlace[i] = true;
        ReplacedGroups.append(matching);
        anyReplaced = true;
    }
    return !anyReplaced || ReplaceGroups(groupCategory, reason);
}

// Copies the cut file with the points of each group chosen replaced by its
// category's, through the scratch file that then takes its place whole, as
// the cut does. The group's own lines around its points (its start, its name
// as the database spells it, its end) stay.
bool TForm1::ReplaceGroups(const QList<int>& groupCategory, QString* reason)
{
    TextFile from;
    TextFile to;
    const auto fail = [&](const QByteArray& fileName, const TextFile& file) {
        *reason = QFile::decodeName(fileName) + QStringLiteral(": ") + file.FailureReason();
        return false;
    };
    if (!from.OpenForReading(KmlFileName))
        return fail(KmlFileName, from);
    if (!to.Create(kScratchFile))
        return fail(kScratchFile, to);
    qsizetype group = -1;
    QByteArray heldStart;  // a group's first line, until its name is known
    bool skipping = false;  // the old points of a group, or a removed group
    bool dropEnd = false;   // the group's end line goes with it
    while (!from.AtEnd()) {
        const QByteArray line = from.ReadLine();
        if (skipping) {
            if (line == kGroupEnd) {
                skipping = false;
                if (!dropEnd)
                    to.WriteLine(line);
                continue;
            }
            // An edited file may lack a group's end: the next group's start
            // ends the skip too, so that no other group is lost.
            if (line != kGroupStart)
                continue;
            skipping = false;
        }
        if (!heldStart.isEmpty()) {
            const QByteArray start = heldStart;
            heldStart.clear();
            if (line.startsWith(kGroupNameStart)) {
                ++group;
                const int category = groupCategory.value(group, kKeepGroup);
                if (category == kRemoveGroup) {
                    skipping = true;
                    dropEnd = true;
                    continue;
                }
                to.WriteLine(start);
                to.WriteLine(line);
                if (category >= 0) {
                    for (const CsvPoint& point : CategoryFiles[category].points)
                        WritePlacemark(to, point);
                    skipping = true;
                    dropEnd = false;
                }
                continue;
            }
            to.WriteLine(start);
        }
        if (line == kGroupStart)
            heldStart = line;
        else
            to.WriteLine(line);
    }
    if (!heldStart.isEmpty())
        to.WriteLine(heldStart);
    from.Close();
    to.Close();
    if (from.Failed() || to.Failed()) {
        EraseFileQuietly(kScratchFile);
        return from.Failed() ? fail(KmlFileName, from) : fail(kScratchFile, to);
    }
    return PutScratchInPlaceOfKml(kScratchFile, reason);
}
