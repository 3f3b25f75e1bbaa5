#ifndef FAROVI_CSV_DEGREES_H
#define FAROVI_CSV_DEGREES_H

#include <QByteArray>
#include <QStringView>

enum class CsvNumber { Missing, NotNumber, Number };

// A coordinate field of a category file.
struct CsvDegrees {
    CsvNumber kind = CsvNumber::Missing;  // Missing: the field is empty
    double value = 0;
    // The number as written, with a decimal point: what the KML gets.
    QByteArray kmlText;
    // Digits without a decimal point or comma ("-8" of "-8,6").
    bool whole = false;
};

// [+-]digits[.digits], and [+-]digits[,digits] with decimalComma (where the
// file's separator leaves the comma free, or inside quotes). The grammar is
// checked first, so the conversion sees only plain decimals: no exponent, no
// "inf" or "nan", no locale. The range is the caller's to check.
CsvDegrees ParseCsvDegrees(QStringView text, bool decimalComma);

#endif
