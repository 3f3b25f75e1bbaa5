#include "xml/xml_text_value.h"

#include <cstdint>
#include <cstring>

#include "text/utf16_surrogates.h"
#include "text/utf8_writer.h"
#include "xml/xml_char_class.h"
#include "xml/xml_markup.h"

namespace {

struct NamedEntity {
    const char* name;  // with its ";"
    size_t length;
    char character;
};

// The five that XML predefines; a file needs a document type for any other.
const NamedEntity kNamedEntities[] = {
    {"amp;", 4, '&'}, {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"quot;", 5, '"'}, {"apos;", 5, '\''},
};

constexpr uint32_t kMaxCodePoint = 0x10FFFF;

int HexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// A character beyond U+FFFF is written as its two surrogates, three bytes
// each, not as one 4-byte sequence. The text conversion reads either form as
// the same pair for the database, but the bytes themselves reach the lines
// that quote a placemark's name as read, and those show the two 3-byte forms.
size_t WriteCodePoint(uint32_t codePoint, char* out)
{
    char* end = out;
    if (codePoint < kFirstSupplementaryCodePoint) {
        end = WriteUtf8(codePoint, end);
    } else {
        SurrogatePair pair = SplitIntoSurrogates(codePoint);
        end = WriteUtf8(pair.high, end);
        end = WriteUtf8(pair.low, end);
    }
    return static_cast<size_t>(end - out);
}

}  // namespace

const char* DecodeCharacterReference(const char* amp, const char* end, char* out, size_t* written)
{
    const char* p = amp + 1;
    size_t room = static_cast<size_t>(end - p);
    if (p == end)
        return nullptr;
    if (*p != '#') {
        for (const NamedEntity& entity : kNamedEntities) {
            if (entity.length <= room && std::memcmp(p, entity.name, entity.length) == 0) {
                out[0] = entity.character;
                *written = 1;
                return p + entity.length;
            }
        }
        return nullptr;
    }
    ++p;
    // Only a lower-case x marks a hexadecimal reference in XML.
    bool hex = p != end && *p == 'x';
    if (hex)
        ++p;
    const char* digits = p;
    uint32_t codePoint = 0;
    while (p != end && XmlIs(*p, hex ? kXmlHexDigit : kXmlDigit)) {
        codePoint = hex ? codePoint * 16 + static_cast<uint32_t>(HexValue(*p))
                        : codePoint * 10 + static_cast<uint32_t>(*p - '0');
        if (codePoint > kMaxCodePoint)
            return nullptr;
        ++p;
    }
    if (p == digits || p == end || *p != ';')
        return nullptr;
    if (codePoint == 0 || IsSurrogate(codePoint))
        return nullptr;
    *written = WriteCodePoint(codePoint, out);
    return p + 1;
}

size_t CopyWithLineFeeds(const char* begin, const char* end, char* out)
{
    char* o = out;
    const char* p = begin;
    for (;;) {
        const void* found = std::memchr(p, '\r', static_cast<size_t>(end - p));
        const char* cr = found != nullptr ? static_cast<const char*>(found) : end;
        std::memcpy(o, p, static_cast<size_t>(cr - p));
        o += cr - p;
        if (cr == end)
            break;
        *o++ = '\n';
        p = cr + 1;
        if (p != end && *p == '\n')
            ++p;
    }
    return static_cast<size_t>(o - out);
}

size_t DecodeTextValue(const char* begin, const char* end, char* out)
{
    char* o = out;
    const char* p = begin;
    while (p != end) {
        const void* mark = std::memchr(p, '<', static_cast<size_t>(end - p));
        const char* pieceEnd = mark != nullptr ? static_cast<const char*>(mark) : end;
        while (p != pieceEnd) {
            const void* found = std::memchr(p, '&', static_cast<size_t>(pieceEnd - p));
            const char* amp = found != nullptr ? static_cast<const char*>(found) : pieceEnd;
            // No reference holds a CR, so the text between two is normalized
            // on its own.
            o += CopyWithLineFeeds(p, amp, o);
            p = amp;
            if (p == pieceEnd)
                break;
            size_t n = 0;
            const char* after = DecodeCharacterReference(amp, pieceEnd, o, &n);
            if (after != nullptr) {
                o += n;
                p = after;
            } else {
                *o++ = '&';
                ++p;
            }
        }
        if (p == end)
            break;
        // Only comments, processing instructions and document type
        // declarations stand inside a text.
        p = SkipInContent(p);
    }
    return static_cast<size_t>(o - out);
}
