/*
 * Reads a KML file into one group per folder, with names and positions. A single pass over the
 * lines keeps a stack of open folders, and each placemark goes to the innermost one. Folders
 * without placemarks of their own are dropped at the end, after serving as levels of the stack.
 * Unlike KmlCount, this reader ignores placemarks outside any folder.
 */
#include "kml_groups.h"

#include <QByteArrayView>

#include "platform/text_file.h"

namespace {

QByteArray TextOf(QByteArrayView element, const char* open, const char* close)
{
    const qsizetype start = element.indexOf(open);
    const qsizetype end = element.lastIndexOf(close);
    // A missing tag gives an empty text, the same result as an element with nothing in it.
    if (start < 0 || end < start)
        return QByteArray();
    const qsizetype from = start + qsizetype(qstrlen(open));
    return element.sliced(from, end - from).toByteArray();
}

QString Unescaped(const QByteArray& text)
{
    QString name = QString::fromUtf8(text);
    if (!name.contains(QLatin1Char('&')))
        return name;
    // "&amp;" has to be last: "&amp;#13;" then ends as the literal text "&#13;" and not as a
    // carriage return.
    return name.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&#13;"), QLatin1String("\r"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

}  // namespace

//   <Folder>
//     <name>Praias</name>
//     <Placemark>
//       <name>Praia da Rocha</name>
//       ...
//         <coordinates>-8.537100,37.117901,0</coordinates>
QList<KmlGroup> ReadKmlGroups(const QByteArray& fileName)
{
    QList<KmlGroup> folders;
    TextFile file;
    if (!file.OpenForReading(fileName))
        return folders;
    // Indexes into folders of the folders open at the current line.
    QList<qsizetype> open;
    bool folderNameNext = false;
    bool inPlacemark = false;
    while (!file.AtEnd()) {
        const QByteArray line = file.ReadLine();
        const QByteArrayView element = QByteArrayView(line).trimmed();
        // The flag is taken and cleared before the line is examined, so it holds for just one line
        // after "<Folder>" whichever branch runs.
        const bool folderName = folderNameNext;
        folderNameNext = false;
        if (element.startsWith("<Folder>")) {
            // The size before the append is the new folder's index. Indexes stay valid when the
            // list grows, whereas pointers to its elements might not.
            open.append(folders.size());
            folders.append(KmlGroup());
            folderNameNext = true;
        } else if (element.startsWith("</Folder>")) {
            if (!open.isEmpty())
                open.removeLast();
        } else if (open.isEmpty()) {
            continue;
        } else if (element.startsWith("<Placemark>")) {
            inPlacemark = true;
            // The empty entry holds the placemark's place, so one without a "<name>" still counts
            // as a point.
            folders[open.last()].pointNames.append(QString());
        } else if (element.startsWith("</Placemark>")) {
            inPlacemark = false;
        } else if (element.startsWith("<name>")) {
            KmlGroup& group = folders[open.last()];
            const QByteArray text = TextOf(element, "<name>", "</name>");
            if (inPlacemark) {
                group.pointNames.last() = Unescaped(text);
            } else if (folderName) {
                // The raw bytes are kept beside the readable name: "A &amp; B" stays so here,
                // while name becomes "A & B".
                group.escapedName = text;
                group.name = Unescaped(text);
            }
        } else if (inPlacemark && element.startsWith("<coordinates>")) {
            const QList<QByteArray> numbers = TextOf(element, "<coordinates>", "</coordinates>").split(',');
            bool longitudeRead = false;
            bool latitudeRead = false;
            // Longitude comes first: "-8.537100,37.117901,0" gives longitude -8.5371 and latitude
            // 37.117901, and the third number is not used. A missing number reads as an empty
            // text, which fails to convert.
            const double longitude = numbers.value(0).trimmed().toDouble(&longitudeRead);
            const double latitude = numbers.value(1).trimmed().toDouble(&latitudeRead);
            // Nothing is added for unreadable coordinates, so positions can be shorter than
            // pointNames, and equal indexes in the two need not mean the same placemark.
            if (longitudeRead && latitudeRead)
                folders[open.last()].positions.append({longitude, latitude});
        }
    }
    QList<KmlGroup> groups;
    for (KmlGroup& folder : folders) {
        if (!folder.pointNames.isEmpty())
            groups.append(std::move(folder));
    }
    return groups;
}
