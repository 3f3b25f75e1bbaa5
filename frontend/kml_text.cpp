#include "kml_text.h"

#include <QString>

#include <cstring>

QByteArray EscapeXmlText(const QByteArray& text)
{
    // Most texts hold none of the three: they are handed back shared, not
    // copied (a copy per field was a good part of writing a large file).
    bool plain = true;
    for (const char markup : {'&', '<', '>'})
        plain = plain && std::memchr(text.constData(), markup, size_t(text.size())) == nullptr;
    if (plain)
        return text;
    QByteArray escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped.append("&amp;");
            break;
        case '<':
            escaped.append("&lt;");
            break;
        case '>':
            escaped.append("&gt;");
            break;
        default:
            escaped.append(c);
        }
    }
    return escaped;
}

namespace {

// The character of the reference at text[at] ("&#"), and the index past its
// ";"; 0 when it is none (no digits, no ";", zero, a surrogate, beyond
// U+10FFFF).
char32_t ReferencedCharacter(const QByteArray& text, qsizetype at, qsizetype* after)
{
    qsizetype i = at + 2;
    const bool hex = i < text.size() && text[i] == 'x';
    if (hex)
        ++i;
    const qsizetype digits = i;
    char32_t c = 0;
    for (; i < text.size(); ++i) {
        const char d = text[i];
        int value;
        if (d >= '0' && d <= '9')
            value = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            value = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            value = d - 'A' + 10;
        else
            break;
        c = c * (hex ? 16 : 10) + char32_t(value);
        if (c > 0x10FFFF)
            return 0;
    }
    if (i == digits || i == text.size() || text[i] != ';' || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *after = i + 1;
    return c;
}

}  // namespace

QByteArray DecodeCharacterReferences(const QByteArray& text)
{
    if (!text.contains("&#"))
        return text;
    QByteArray decoded;
    decoded.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype after = 0;
        const char32_t c = text[i] == '&' && i + 1 < text.size() && text[i + 1] == '#'
                               ? ReferencedCharacter(text, i, &after)
                               : 0;
        if (c == 0) {
            decoded.append(text[i]);
            ++i;
            continue;
        }
        decoded.append(QString::fromUcs4(&c, 1).toUtf8());
        i = after;
    }
    return decoded;
}
