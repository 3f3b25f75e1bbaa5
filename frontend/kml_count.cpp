/*
 * Builds per-folder placemark tallies from a KML file and lowers them as skipped placemarks are
 * reported. CountFile fills the shared folder list line by line, TakeOffSkipped raises the skipped
 * counters in it, and the totals are worked out from the list on each call. CountFile has to come
 * first, because it clears the list and with it whatever was taken off before.
 * SkippedPlacemarkFolder holds no state: it only extracts a folder name in the form that
 * TakeOffSkipped compares.
 */
#include "kml_count.h"

#include <QByteArrayView>

#include "kml_text.h"
#include "platform/text_file.h"

namespace {

// The text of a "<name>...</name>" line, its references decoded and its
// markup unescaped.
QString NameOf(QByteArrayView line)
{
    const qsizetype start = line.indexOf("<name>") + 6;
    // Without a closing tag this is -1, which the next check turns into an empty name.
    const qsizetype end = line.lastIndexOf("</name>");
    if (end < start)
        return QString();
    // References are decoded before "&amp;" is unescaped: "&amp;#32;" has no "&#" yet, so it ends
    // as the literal text "&#32;" and not as a space.
    QString name = QString::fromUtf8(DecodeCharacterReferences(line.sliced(start, end - start).toByteArray()));
    // "&amp;" comes last, so that "&amp;lt;" becomes "&lt;" and is not unescaped a second time
    // into "<".
    name.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return name;
}

}  // namespace

bool KmlCount::CountFile(const QByteArray& fileName)
{
    folders.clear();
    TextFile file;
    if (!file.OpenForReading(fileName))
        return false;
    // Indexes into folders of the folders open at the current line; a
    // placemark outside any folder counts for the document as a group.
    QList<qsizetype> open;
    // True only for the line right after "<Folder>", so that a placemark's own "<name>" is never
    // taken for the folder's.
    bool nameExpected = false;
    while (!file.AtEnd()) {
        const QByteArray line = file.ReadLine();
        const QByteArrayView element = QByteArrayView(line).trimmed();
        if (element.startsWith("<Folder>")) {
            open.append(folders.size());
            folders.append(Folder());
            nameExpected = true;
            // Skips the reset at the end of the loop, which would clear nameExpected at once.
            continue;
        }
        if (element.startsWith("</Folder>")) {
            if (!open.isEmpty())
                open.removeLast();
        } else if (element.startsWith("<Placemark>")) {
            if (open.isEmpty()) {
                // The nameless group stays on the stack, so later placemarks at this level join it
                // instead of starting another one.
                open.append(folders.size());
                folders.append(Folder());
            }
            ++folders[open.last()].placemarks;
        } else if (nameExpected && element.startsWith("<name>") && !open.isEmpty()) {
            folders[open.last()].name = NameOf(element);
        }
        nameExpected = false;
    }
    return !file.Failed();
}

//   Skipping placemark "Ponto A" in folder "Praias": no point coordinates
bool SkippedPlacemarkFolder(const QString& line, QString* folderName)
{
    static const QLatin1String start("Skipping placemark \"");
    static const QLatin1String folderStart("\" in folder \"");
    static const QLatin1String end("\": no point coordinates");
    if (!line.startsWith(start) || !line.endsWith(end))
        return false;
    // The last occurrence is taken, since a placemark's name may itself contain this text.
    const qsizetype nameStart = line.lastIndexOf(folderStart);
    if (nameStart < 0)
        return false;
    const qsizetype from = nameStart + folderStart.size();
    *folderName = line.mid(from, line.size() - end.size() - from);
    return true;
}

void KmlCount::TakeOffSkipped(const QString& folderName)
{
    Folder* unknown = nullptr;
    for (Folder& folder : folders) {
        // A folder with nothing left is passed over, which keeps skipped from exceeding
        // placemarks. Of two folders with the same name and one placemark each, the second report
        // therefore goes to the second folder.
        if (folder.skipped >= folder.placemarks)
            continue;
        if (folder.name == folderName) {
            ++folder.skipped;
            return;
        }
        if (unknown == nullptr)
            unknown = &folder;
    }
    // A name the tool printed otherwise (cut, or composed): still a point less.
    if (unknown != nullptr)
        ++unknown->skipped;
}

int KmlCount::Groups() const
{
    int groups = 0;
    for (const Folder& folder : folders) {
        // A folder whose placemarks were all skipped, say 3 of 3, makes no group.
        if (folder.placemarks > folder.skipped)
            ++groups;
    }
    return groups;
}

int KmlCount::Points() const
{
    int points = 0;
    for (const Folder& folder : folders)
        points += folder.placemarks - folder.skipped;
    return points;
}
