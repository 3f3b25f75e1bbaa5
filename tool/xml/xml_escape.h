#ifndef LUMTRA_XML_XML_ESCAPE_H
#define LUMTRA_XML_XML_ESCAPE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// The escaping of a text written into an XML file. A template, so that the
// decode's writer, which writes a million placemarks, calls its output
// directly.

namespace xml_escape_detail {

// The bytes at which a text's plain run stops: the terminating zero, markup
// characters, CR, the control characters that XML cannot hold (tab and line
// feed it can), the lead byte of U+FFFE and U+FFFF, and the lead byte of the
// 3-byte forms of surrogates. A table: strcspn
// with a set this large is several times slower than with the markup
// characters alone, and most texts hold none of these bytes.
struct TextStopTable {
    bool stops[256];
    constexpr TextStopTable() : stops()
    {
        for (unsigned c = 0; c < 0x20; ++c)
            stops[c] = c != '\t' && c != '\n';
        stops[static_cast<unsigned char>('&')] = true;
        stops[static_cast<unsigned char>('<')] = true;
        stops[static_cast<unsigned char>('>')] = true;
        stops[0xEF] = true;
        stops[0xED] = true;
    }
};

inline constexpr TextStopTable kTextStops{};

inline size_t PlainRun(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (!kTextStops.stops[*p])
        ++p;
    return static_cast<size_t>(p - reinterpret_cast<const unsigned char*>(text));
}

inline constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";  // U+FFFD

// The references of the white space that a reader leaves out before a
// text's first character (the other white space bytes are no XML
// characters).
inline const char* LeadingSpaceReference(char c)
{
    switch (c) {
    case ' ': return "&#32;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    default: return nullptr;
    }
}

}  // namespace xml_escape_detail

// Writes text, zero-terminated UTF-8, as the content of an element, to file,
// anything with Write(const char* bytes, size_t length) (the decode's
// OutputFile, a test's string). Names and descriptions stand between tags:
// the characters that would end or break the element are written as
// references, so that every KML reader,
// the encoder of this tool included, reads the text back as it was. A CR is
// a reference too: a reader turns a literal one into a line feed; so is the
// white space that begins a text, which a reader leaves out when literal.
// Characters that no XML document may hold, not even as references, are
// written as U+FFFD and counted in replaced: one of them would make every XML
// reader refuse the whole file. A lone surrogate is one of them: its 3-byte
// form is no UTF-8.
template <typename Output>
void WriteXmlText(Output& file, const char* text, uint64_t& replaced)
{
    using namespace xml_escape_detail;
    while (const char* reference = LeadingSpaceReference(*text)) {
        file.Write(reference, std::strlen(reference));
        ++text;
    }
    for (;;) {
        size_t run = PlainRun(text);
        file.Write(text, run);
        text += run;
        unsigned char byte = static_cast<unsigned char>(*text);
        switch (byte) {
        case '&': file.Write("&amp;", 5); break;
        case '<': file.Write("&lt;", 4); break;
        case '>': file.Write("&gt;", 4); break;
        case '\r': file.Write("&#13;", 5); break;
        case 0: return;
        case 0xEF:
            // EF BF BE and EF BF BF are U+FFFE and U+FFFF; any other
            // character with this lead byte is written as it is.
            if (text[1] == '\xBF' && (text[2] == '\xBE' || text[2] == '\xBF')) {
                file.Write(kReplacementCharacter, 3);
                ++replaced;
                text += 2;
            } else {
                file.Write(text, 1);
            }
            break;
        case 0xED:
            // ED A0-BF starts a surrogate; ED 80-9F the characters below it.
            if (static_cast<unsigned char>(text[1]) >= 0xA0 && static_cast<unsigned char>(text[1]) <= 0xBF &&
                text[2] != '\0') {
                file.Write(kReplacementCharacter, 3);
                ++replaced;
                text += 2;
            } else {
                file.Write(text, 1);
            }
            break;
        default:
            file.Write(kReplacementCharacter, 3);
            ++replaced;
            break;
        }
        ++text;
    }
}

#endif
