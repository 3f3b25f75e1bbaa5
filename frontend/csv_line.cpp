/*
 * Cuts a line into byte slices first and checks them afterwards: the two commas fix the coordinate
 * fields, which must pass IsDegrees before the name is looked at. The result is built in a local
 * CsvFields and moved out at the very end, so a failure at any step leaves the caller's fields
 * empty.
 */
#include "csv_line.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

QByteArray WithoutBlanksAround(QByteArrayView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    // For text that is all blanks start has already reached end, so this loop does not run and the
    // result is empty.
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return text.sliced(start, end - start).toByteArray();
}

// [+-]digits[.digits] with a magnitude of at most limit degrees. The
// grammar is checked first, so the conversion sees only plain decimals
// (no exponent, no "inf" or "nan", no locale).
bool IsDegrees(const QByteArray& text, double limit)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const qsizetype integerStart = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    // At least one digit must follow the sign, so an empty field, a lone "-" and ".5" all fail
    // here.
    if (i == integerStart)
        return false;
    if (i < text.size() && text[i] == '.') {
        const qsizetype fractionStart = ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == fractionStart)
            return false;
    }
    if (i != text.size())
        return false;
    bool converted = false;
    const double degrees = text.toDouble(&converted);
    // converted turns false when the digits overflow a double. Both limits are included: 180
    // passes, 180.1 does not.
    return converted && degrees >= -limit && degrees <= limit;
}

}  // namespace

bool SplitCsvLine(const QByteArray& line, CsvFields* fields)
{
    *fields = CsvFields();
    const qsizetype firstComma = line.indexOf(',');
    if (firstComma < 0)
        return false;
    const qsizetype secondComma = line.indexOf(',', firstComma + 1);
    if (secondComma < 0)
        return false;
    CsvFields split;
    split.longitude = WithoutBlanksAround(QByteArrayView(line).first(firstComma));
    // In the line -8.611, 41.146, "Ponto A" the commas are at 6 and 14, so this takes 7 bytes from
    // 7, and trimming drops the leading space.
    split.latitude = WithoutBlanksAround(
        QByteArrayView(line).sliced(firstComma + 1, secondComma - firstComma - 1));
    if (!IsDegrees(split.longitude, 180) || !IsDegrees(split.latitude, 90))
        return false;

    qsizetype nameStart = secondComma + 1;
    while (nameStart < line.size() && IsBlank(line[nameStart]))
        ++nameStart;
    if (nameStart < line.size() && line[nameStart] == '"') {
        // The first quote after the opening one ends the name, so a doubled quote does not stand
        // for a quote inside it.
        const qsizetype closingQuote = line.indexOf('"', nameStart + 1);
        if (closingQuote < 0)
            return false;
        split.name = line.mid(nameStart + 1, closingQuote - nameStart - 1);
    } else {
        split.name = WithoutBlanksAround(QByteArrayView(line).sliced(nameStart));
    }
    *fields = std::move(split);
    return true;
}
