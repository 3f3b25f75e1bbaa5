/*
 * Walks the field once, through a sign, digits and an optional fraction, and returns at the first
 * mismatch with NotNumber already set, so that the conversion runs on a full match.
 */
#include "csv_degrees.h"

CsvDegrees ParseCsvDegrees(QStringView text, bool decimalComma)
{
    CsvDegrees degrees;
    if (text.isEmpty())
        return degrees;
    degrees.kind = CsvNumber::NotNumber;
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    if (text[i] == u'+' || text[i] == u'-')
        ++i;
    const qsizetype integerStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i == integerStart)
        return degrees;
    degrees.whole = true;
    if (i < text.size() && (text[i] == u'.' || (decimalComma && text[i] == u','))) {
        const qsizetype fractionStart = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == fractionStart)
            return degrees;
        degrees.whole = false;
    }
    if (i != text.size())
        return degrees;
    // By now the text holds nothing but ASCII digits, a sign and one point or comma, so Latin-1
    // loses nothing: "-8,6" becomes "-8.6".
    degrees.kmlText = text.toLatin1();
    degrees.kmlText.replace(',', '.');
    bool converted = false;
    degrees.value = degrees.kmlText.toDouble(&converted);
    if (converted)
        degrees.kind = CsvNumber::Number;
    return degrees;
}
