#ifndef FAROVI_CSV_LINE_H
#define FAROVI_CSV_LINE_H

#include <QByteArray>

// The three fields of one line of a category file.
struct CsvFields {
    QByteArray longitude;
    QByteArray latitude;
    QByteArray name;
};

// Splits a line of a category file at its delimiters:  -8.611, 41.146, "Ponto A"
// The longitude runs up to the first comma and the latitude up to the next,
// each without the spaces and tabs around it. After the second comma and any
// spaces and tabs, the name is either quoted (up to the closing double quote;
// the rest of the line is ignored) or unquoted (to the end of the line, without
// trailing spaces and tabs). Spreadsheets write the compact layout with no
// spaces as often as the regular one, and both give the same fields.
// Returns false, with fields cleared, when a comma or the closing quote is
// missing, or when the longitude and latitude are not decimal numbers (an
// optional sign, digits, optionally a point and digits) within 180 and 90
// degrees: a header line or a slip of the keyboard must not become a point.
bool SplitCsvLine(const QByteArray& line, CsvFields* fields);

#endif
