#include "kml_text.h"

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
