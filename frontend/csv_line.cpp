#include "csv_line.h"

bool SplitCsvLine(const QByteArray& line, CsvFields* fields)
{
    *fields = CsvFields();
    const qsizetype firstComma = line.indexOf(',');
    if (firstComma < 0)
        return false;
    const qsizetype latitudeStart = firstComma + 2;
    const qsizetype secondComma =
        latitudeStart <= line.size() ? line.indexOf(',', latitudeStart) : -1;
    if (secondComma < 0)
        return false;
    const qsizetype nameStart = secondComma + 3;
    const qsizetype closingQuote = nameStart <= line.size() ? line.indexOf('"', nameStart) : -1;
    if (closingQuote < 0)
        return false;
    fields->longitude = line.left(firstComma);
    fields->latitude = line.mid(latitudeStart, secondComma - latitudeStart);
    fields->name = line.mid(nameStart, closingQuote - nameStart);
    return true;
}
