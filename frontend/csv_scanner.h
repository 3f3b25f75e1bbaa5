#ifndef FAROVI_CSV_SCANNER_H
#define FAROVI_CSV_SCANNER_H

#include <QList>
#include <QString>
#include <QStringView>

// One field of a record. text views either the scanned text or a record's
// storage: it is valid while both are unchanged.
struct CsvField {
    QStringView text;
    bool quoted = false;
};

// The fields of one record and the texts that had to be rewritten for them
// (doubled quotes, line breaks).
struct CsvRecord {
    QList<CsvField> fields;
    QList<QString> storage;
    int line = 0;  // where the record starts, from 1

    void Clear()
    {
        fields.clear();
        storage.clear();
    }
};

// Walks the text of a category file field by field. Lines end at a line
// feed, a carriage return (the old Macintosh line end, still written by
// Numbers) or both. Spaces, and tabs unless they separate fields, around an
// unquoted field and before an opening quote belong to no field. A quoted
// field runs to its closing quote; a doubled quote in it stands for one, and
// what follows the closing quote up to the field's end is appended as it is
// (as spreadsheets read such fields). A line break inside a quoted field
// becomes one space: names are shown on one line.
class CsvScanner {
public:
    // text must outlive the scanner and the fields read.
    explicit CsvScanner(QStringView scanned) : text(scanned) {}

    struct Mark {
        qsizetype position = 0;
        int line = 1;
    };
    Mark Here() const { return {position, line}; }
    void Back(const Mark& mark)
    {
        position = mark.position;
        line = mark.line;
    }

    bool AtEnd() const { return position >= text.size(); }
    int Line() const { return line; }
    // Nothing but blanks up to the line end.
    bool AtBlankLine() const;
    // Nothing but blanks and separators up to the line end.
    bool AtEmptyRow(QChar separator) const;
    // Past the rest of the line and its line end.
    void SkipLine();

    // A record of fields between separators (RFC 4180): a quoted field may
    // hold separators and line breaks. False when a quote is still open at
    // the end of the text; the scanner is then on the line after the
    // record's first line, so that one stray quote loses one line.
    bool ReadRecord(QChar separator, CsvRecord* record);

    // One field on the current line, up to the separator, the line end or
    // the end of the text; the scanner stays at that stop. False, the
    // scanner where it was, when a quote is not closed on the line.
    bool ReadFieldOnLine(QChar separator, CsvRecord* record);
    // Past the separator when the scanner is at one.
    bool SkipSeparator(QChar separator);
    // Blanks skipped, the character there is an opening quote.
    bool AtQuoteAfterBlanks(QChar separator);
    // The quoted field that begins here, up to and past its closing quote on
    // this line; what follows is left. False, the scanner where it was, when
    // the quote is not closed on the line.
    bool ReadQuotedOnLine(CsvRecord* record);
    // The rest of the line without the blanks around it, and past the line end.
    QStringView ReadRestOfLine();

private:
    bool IsBlank(QChar c, QChar separator) const
    {
        return (c == QLatin1Char(' ') || c == QLatin1Char('\t')) && c != separator;
    }
    bool AtLineEnd() const;
    void SkipLineEnd();
    void SkipBlanks(QChar separator);
    bool ReadField(QChar separator, bool acrossLines, CsvRecord* record);
    bool ReadQuoted(bool acrossLines, QString* rewritten, qsizetype* start, qsizetype* end);

    QStringView text;
    qsizetype position = 0;
    int line = 1;
};

#endif
