/*
 * Converts between text and 32-bit integers; StrToInt strips spaces, sign and hexadecimal prefix
 * in that order before it adds up the digits.
 */
#include "platform/number_text.h"

namespace {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool StrToInt(const QByteArray& text, qint32* value)
{
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end && *p == ' ')
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    bool hex = false;
    if (p < end && (*p == '$' || *p == 'x' || *p == 'X')) {
        hex = true;
        ++p;
    } else if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        hex = true;
        p += 2;
    }
    // Texts such as "", "-" and "$" end here, with no digit left to read.
    if (p == end)
        return false;

    // Accumulated as an unsigned magnitude: decimal up to 2147483648 (only
    // with a minus sign), hexadecimal up to FFFFFFFF, which then wraps.
    quint64 magnitude = 0;
    for (; p < end; ++p) {
        if (hex) {
            const int digit = HexDigitValue(*p);
            if (digit < 0)
                return false;
            magnitude = magnitude * 16 + quint64(digit);
            // Checked after each digit, so the 64-bit sum cannot overflow however long the text
            // is.
            if (magnitude > 0xFFFFFFFFu)
                return false;
        } else {
            if (*p < '0' || *p > '9')
                return false;
            magnitude = magnitude * 10 + quint64(*p - '0');
            if (magnitude > (negative ? 2147483648u : 2147483647u))
                return false;
        }
    }
    // Negation is done on unsigned bits, where it wraps: "-2147483648" keeps the bits 80000000,
    // the lowest integer, "$FFFFFFFF" gives -1 and "-$10" gives -16.
    quint32 bits = quint32(magnitude);
    if (negative)
        bits = 0u - bits;
    *value = qint32(bits);
    return true;
}

QByteArray IntToStr(qint32 value)
{
    return QByteArray::number(value);
}
