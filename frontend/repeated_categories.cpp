#include <QFile>

#include "form1.h"
#include "kml_text.h"
#include "platform/quiet_files.h"
#include "platform/user_dialogs.h"
#include "texts.h"

// The decoder writes each group as "  <Folder>", its name line, its
// placemarks (indented further) and "  </Folder>"; names are escaped as the
// front end escapes them, so a category and a group compare as written.

namespace {

const char GroupStart[] = "  <Folder>";
const char GroupEnd[] = "  </Folder>";
const char NameStart[] = "    <name>";
const char NameEnd[] = "</name>";
const char ScratchFileName[] = "lixo.kml";

// The escaped name of a group's name line; false for any other line.
bool GroupNameOf(const QByteArray& line, QByteArray* name)
{
    if (!line.startsWith(NameStart) || !line.endsWith(NameEnd))
        return false;
    const qsizetype start = qsizetype(sizeof NameStart - 1);
    *name = line.mid(start, line.size() - start - qsizetype(sizeof NameEnd - 1));
    return true;
}

}  // namespace

bool TForm1::ReplaceRepeatedCategories(QString* reason)
{
    ReplacedGroups.clear();
    if (UpdateMode == 0)
        return true;
    QList<QByteArray> groups;
    TextFile kml;
    kml.OpenForReading(KmlFileName);
    bool afterGroupStart = false;
    QByteArray name;
    while (!kml.AtEnd()) {
        const QByteArray line = kml.ReadLine();
        if (afterGroupStart && GroupNameOf(line, &name))
            groups.append(name);
        afterGroupStart = line == GroupStart;
    }
    kml.Close();

    QList<QByteArray> asked;
    QList<QByteArray> replaced;
    for (qint32 i = 0; i < CategoryCount; ++i) {
        const QByteArray escaped = EscapeXmlText(CategoryNames[i]);
        if (!groups.contains(escaped) || asked.contains(escaped))
            continue;
        asked.append(escaped);
        const QString question = QString::fromUtf8(ReplaceCategoryQuestion)
                                     .arg(QString::fromLocal8Bit(CategoryNames[i]));
        if (dialogs.AskYesNo(question))
            replaced.append(escaped);
    }
    ReplacedGroups = replaced;
    return replaced.isEmpty() || RemoveGroups(replaced, reason);
}

// Copies the cut file without the groups named, through the scratch file
// that then takes its place whole, as the cut does.
bool TForm1::RemoveGroups(const QList<QByteArray>& names, QString* reason)
{
    TextFile from;
    TextFile to;
    const auto fail = [&](const QByteArray& fileName, const TextFile& file) {
        *reason = QFile::decodeName(fileName) + QStringLiteral(": ") + file.FailureReason();
        return false;
    };
    if (!from.OpenForReading(KmlFileName))
        return fail(KmlFileName, from);
    if (!to.Create(ScratchFileName))
        return fail(ScratchFileName, to);
    QByteArray heldStart;  // a group's first line, until its name is known
    bool skipping = false;
    QByteArray name;
    while (!from.AtEnd()) {
        const QByteArray line = from.ReadLine();
        if (skipping) {
            skipping = line != GroupEnd;
            continue;
        }
        if (!heldStart.isEmpty()) {
            if (GroupNameOf(line, &name) && names.contains(name)) {
                heldStart.clear();
                skipping = true;
                continue;
            }
            to.WriteLine(heldStart);
            heldStart.clear();
        }
        if (line == GroupStart)
            heldStart = line;
        else
            to.WriteLine(line);
    }
    if (!heldStart.isEmpty())
        to.WriteLine(heldStart);
    from.Close();
    to.Close();
    if (from.Failed() || to.Failed()) {
        EraseFileQuietly(ScratchFileName);
        return from.Failed() ? fail(KmlFileName, from) : fail(ScratchFileName, to);
    }
    return PutScratchInPlaceOfKml(ScratchFileName, reason);
}
