/*
 * One cursor, a position and its line number, moves forward through the text and goes back by
 * restoring a Mark. ReadRecord() alternates ReadField() and SkipSeparator() until no separator
 * follows; ReadFieldOnLine() takes the same path for one field and stays within the line. Quoted
 * fields pass through ReadQuoted(), and their text is copied into the record's storage when it
 * differs from a plain stretch of the scanned text. Lines are counted in SkipLineEnd() alone, so a
 * line end passed in another way would shift the reported line numbers.
 */
#include "csv_scanner.h"

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kCarriageReturn = u'\r';

bool IsLineEnd(QChar c)
{
    return c == kLineFeed || c == kCarriageReturn;
}

}  // namespace

bool CsvScanner::AtLineEnd() const
{
    return AtEnd() || IsLineEnd(text[position]);
}

void CsvScanner::SkipLineEnd()
{
    if (AtEnd())
        return;
    // A carriage return and line feed pair is one line end; taken singly, it would count two
    // lines.
    if (text[position] == kCarriageReturn && position + 1 < text.size() && text[position + 1] == kLineFeed)
        ++position;
    ++position;
    ++line;
}

void CsvScanner::SkipBlanks(QChar separator)
{
    while (!AtEnd() && IsBlank(text[position], separator))
        ++position;
}

bool CsvScanner::AtBlankLine() const
{
    qsizetype i = position;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    // True at the end of the text too, where SkipLine() cannot advance: a loop over blank lines
    // must test AtEnd() as well.
    return i >= text.size() || IsLineEnd(text[i]);
}

bool CsvScanner::AtEmptyRow(QChar separator) const
{
    qsizetype i = position;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == separator))
        ++i;
    return i >= text.size() || IsLineEnd(text[i]);
}

void CsvScanner::SkipLine()
{
    while (!AtLineEnd())
        ++position;
    SkipLineEnd();
}

bool CsvScanner::SkipSeparator(QChar separator)
{
    if (AtEnd() || text[position] != separator)
        return false;
    ++position;
    return true;
}

bool CsvScanner::AtQuoteAfterBlanks(QChar separator)
{
    // The blanks stay skipped whatever the answer, which leaves the scanner on the quote, where
    // ReadQuotedOnLine() has to start.
    SkipBlanks(separator);
    return !AtEnd() && text[position] == kQuote;
}

QStringView CsvScanner::ReadRestOfLine()
{
    const qsizetype start = position;
    while (!AtLineEnd())
        ++position;
    qsizetype first = start;
    qsizetype end = position;
    // The null separator makes tabs count as blanks here, even in text whose fields are separated
    // by tabs.
    while (first < end && IsBlank(text[first], QChar()))
        ++first;
    while (end > first && IsBlank(text[end - 1], QChar()))
        --end;
    SkipLineEnd();
    return text.sliced(first, end - first);
}

// From the opening quote at position to past its closing quote. The text
// between is [*start, *end) of the scanned text unless it had to be
// rewritten, in which case *rewritten holds it.
bool CsvScanner::ReadQuoted(bool acrossLines, QString* rewritten, qsizetype* start, qsizetype* end)
{
    // The caller must be at the opening quote. For "a""b" the first stretch is a, the doubled
    // quote starts the rewriting, and *rewritten ends as a"b.
    const Mark opening = Here();
    ++position;
    *start = position;
    bool rewriting = false;
    for (;;) {
        const qsizetype stop = position;
        while (position < text.size() && text[position] != kQuote && !IsLineEnd(text[position]))
            ++position;
        if (rewriting)
            rewritten->append(text.sliced(stop, position - stop));
        if (AtEnd() || (IsLineEnd(text[position]) && !acrossLines)) {
            Back(opening);
            return false;
        }
        // Copies what precedes the first change, so it must run before position moves past the
        // quote or line end.
        const auto beginRewriting = [&] {
            if (!rewriting) {
                *rewritten = text.sliced(*start, position - *start).toString();
                rewriting = true;
            }
        };
        if (IsLineEnd(text[position])) {
            beginRewriting();
            rewritten->append(QLatin1Char(' '));
            SkipLineEnd();
            continue;
        }
        // A quote: doubled, it stands for one; else it closes the field.
        if (position + 1 < text.size() && text[position + 1] == kQuote) {
            beginRewriting();
            rewritten->append(QLatin1Char('"'));
            position += 2;
            continue;
        }
        *end = position;
        ++position;
        return true;
    }
}

bool CsvScanner::ReadField(QChar separator, bool acrossLines, CsvRecord* record)
{
    SkipBlanks(separator);
    CsvField field;
    const auto atStop = [&] { return AtLineEnd() || text[position] == separator; };
    if (!AtEnd() && text[position] == kQuote) {
        QString rewritten;
        qsizetype start = 0;
        qsizetype end = 0;
        if (!ReadQuoted(acrossLines, &rewritten, &start, &end))
            return false;
        field.quoted = true;
        const qsizetype afterQuote = position;
        while (!atStop())
            ++position;
        // Rare: text between the closing quote and the separator.
        QStringView after = text.sliced(afterQuote, position - afterQuote);
        // Blanks before the text are kept and those after it dropped: "a" b , gives a b.
        while (!after.isEmpty() && IsBlank(after.back(), separator))
            after.chop(1);
        // An empty rewritten means that nothing was rewritten, since each rewriting appends at
        // least a space or a quote.
        if (rewritten.isEmpty() && after.isEmpty()) {
            field.text = text.sliced(start, end - start);
        } else {
            if (rewritten.isEmpty())
                rewritten = text.sliced(start, end - start).toString();
            rewritten.append(after);
            // The view points at the string's own heap data, which stays in place when the list
            // grows and moves its strings.
            record->storage.append(std::move(rewritten));
            field.text = record->storage.last();
        }
    } else {
        const qsizetype start = position;
        while (!atStop())
            ++position;
        qsizetype end = position;
        while (end > start && IsBlank(text[end - 1], separator))
            --end;
        field.text = text.sliced(start, end - start);
    }
    record->fields.append(field);
    return true;
}

bool CsvScanner::ReadQuotedOnLine(CsvRecord* record)
{
    QString rewritten;
    qsizetype start = 0;
    qsizetype end = 0;
    if (!ReadQuoted(false, &rewritten, &start, &end))
        return false;
    CsvField field;
    field.quoted = true;
    if (rewritten.isEmpty()) {
        field.text = text.sliced(start, end - start);
    } else {
        record->storage.append(std::move(rewritten));
        field.text = record->storage.last();
    }
    record->fields.append(field);
    return true;
}

bool CsvScanner::ReadFieldOnLine(QChar separator, CsvRecord* record)
{
    return ReadField(separator, false, record);
}

bool CsvScanner::ReadRecord(QChar separator, CsvRecord* record)
{
    const Mark start = Here();
    record->Clear();
    record->line = line;
    for (;;) {
        if (!ReadField(separator, true, record)) {
            Back(start);
            SkipLine();
            return false;
        }
        // A separator at the end of a line leads to one more, empty field: "a," gives two.
        if (!SkipSeparator(separator))
            break;
    }
    SkipLineEnd();
    return true;
}
