#include "csv_reader.h"

#include "csv_line.h"
#include "platform/text_file.h"

namespace {

const char Utf8ByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

CategoryPoints ReadCategoryFile(const QByteArray& fileName, const QString& category)
{
    Q_UNUSED(category);
    CategoryPoints read;
    TextFile file;
    file.OpenSavedTextForReading(fileName);
    int lineNumber = 0;
    while (!file.AtEnd()) {
        QByteArray line = file.ReadLine();
        ++lineNumber;
        if (lineNumber == 1 && line.startsWith(Utf8ByteOrderMark))
            line.remove(0, 3);
        if (line.isEmpty())
            continue;
        CsvFields fields;
        if (!SplitCsvLine(line, &fields)) {
            read.skipped.append({lineNumber, QString()});
            continue;
        }
        CsvPoint point;
        point.longitudeText = fields.longitude;
        point.latitudeText = fields.latitude;
        point.longitude = fields.longitude.toDouble();
        point.latitude = fields.latitude.toDouble();
        point.name = QString::fromUtf8(fields.name);
        point.line = lineNumber;
        read.points.append(std::move(point));
    }
    return read;
}
