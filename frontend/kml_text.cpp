/*
 * Escapes in a single pass over the source bytes, so the ampersand of an entity just written is
 * not escaped again.
 */
#include "kml_text.h"

QByteArray EscapeXmlText(const QByteArray& text)
{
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
