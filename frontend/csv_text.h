#ifndef FAROVI_CSV_TEXT_H
#define FAROVI_CSV_TEXT_H

#include <QByteArray>
#include <QString>

// The characters of a category file's bytes, in the encodings that
// spreadsheets and editors save lists in:
// - UTF-16, little- or big-endian, when the file begins with its byte-order
//   mark (Excel's "Texto Unicode");
// - UTF-8 when the file begins with its byte-order mark, or when the bytes
//   are valid UTF-8;
// - Windows-1252 otherwise, for the whole file (Excel's "CSV" on a
//   Portuguese, Spanish, French... Windows).
// A byte 26 (the old end-of-file mark; in UTF-16 the character 26) ends the
// text. The byte-order mark is not part of it.
QString DecodeCsvText(const QByteArray& bytes);

#endif
