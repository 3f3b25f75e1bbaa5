#include "decoded_kml.h"

#include <QFile>

#include "decoded_layout.h"
#include "kml_text.h"
#include "platform/text_file.h"

namespace {

using namespace DecodedLayout;

}  // namespace

QString DecodedName(const QByteArray& line)
{
    const qsizetype start = line.indexOf("<name>") + 6;
    const qsizetype end = line.lastIndexOf("</name>");
    if (start < 6 || end < start)
        return QString();
    // Character references first: the decoder writes "&" itself only as
    // "&amp;", so what a reference gives is never read as an entity again.
    QString name = QString::fromUtf8(DecodeCharacterReferences(line.mid(start, end - start)));
    name.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return name;
}

bool DecodedKml::Read(const QByteArray& fileName)
{
    groups.clear();
    failure.clear();
    TextFile file;
    if (!file.OpenForReading(fileName)) {
        failure = file.FailureReason();
        return false;
    }
    bool afterGroupStart = false;
    bool inGroup = false;
    bool inPlacemark = false;
    while (!file.AtEnd()) {
        const QByteArray line = file.ReadLine();
        if (afterGroupStart && line.startsWith(kGroupNameStart)) {
            groups.append({DecodedName(line), {}});
            inGroup = true;
        } else if (line == kGroupEnd) {
            inGroup = false;
            inPlacemark = false;
        } else if (inGroup && line == kPlacemarkStart) {
            groups.last().points.append(DecodedPoint());
            inPlacemark = true;
        } else if (inPlacemark && line == kPlacemarkEnd) {
            inPlacemark = false;
        } else if (inPlacemark && line.startsWith(kPointNameStart)) {
            groups.last().points.last().name = DecodedName(line);
        } else if (inPlacemark && line.startsWith(kCoordinatesStart) && line.endsWith(kCoordinatesEnd)) {
            const qsizetype start = qsizetype(sizeof kCoordinatesStart - 1);
            const QList<QByteArray> numbers =
                line.mid(start, line.size() - start - qsizetype(sizeof kCoordinatesEnd - 1)).split(',');
            DecodedPoint& point = groups.last().points.last();
            point.longitudeText = numbers.value(0);
            point.latitudeText = numbers.value(1);
        }
        afterGroupStart = line == kGroupStart;
    }
    file.Close();
    if (file.Failed()) {
        failure = file.FailureReason();
        return false;
    }
    return true;
}
