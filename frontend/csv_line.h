#ifndef FAROVI_CSV_LINE_H
#define FAROVI_CSV_LINE_H

#include <QByteArray>

// The three fields of one line of a category file.
struct CsvFields {
    QByteArray longitude;
    QByteArray latitude;
    QByteArray name;
};

// Splits a line by position, not as general CSV:  -8.611, 41.146, "Ponto A"
// The longitude runs up to the first comma; that comma and the one byte after
// it are skipped; the latitude runs up to the next comma; that comma and the
// two bytes after it are skipped; the name runs up to the next double quote,
// and the rest of the line is ignored. Nothing is trimmed or tested, so a
// line without the spaces loses the first byte of the latitude and of the
// name. Returns false, with fields cleared, when the line lacks one of the
// three delimiters where it is looked for.
bool SplitCsvLine(const QByteArray& line, CsvFields* fields);

#endif
