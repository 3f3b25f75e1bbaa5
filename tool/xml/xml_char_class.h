#ifndef LUMTRA_XML_XML_CHAR_CLASS_H
#define LUMTRA_XML_XML_CHAR_CLASS_H

#include <cstdint>

// Byte classes of the XML reader, one table lookup per byte in its inner
// loops. Bytes 80-FF belong to no class: the reader works on raw bytes and
// never decodes UTF-8.
enum XmlCharClass : uint8_t {
    // 09-0D and 20: skipped between markup, ends a tag's name, may stand
    // before the ">" of a close tag. Vertical tab and form feed count besides
    // XML's four, so that no file that was read before reads differently.
    kXmlSpace = 1,
    // The bytes a start-tag scan stops at: its end ">", the two quotes that
    // may open an attribute value (which can hold ">"), a "<" (never in a
    // well-formed tag) and the terminating zero.
    kXmlTagStop = 2,
    // 0-9: digits of a decimal character reference.
    kXmlDigit = 4,
    // 0-9, A-F, a-f: digits of a hexadecimal character reference.
    kXmlHexDigit = 8,
};

namespace xml_detail {

constexpr uint8_t ClassOf(unsigned c)
{
    return static_cast<uint8_t>(
        ((c >= 0x09 && c <= 0x0D) || c == 0x20 ? kXmlSpace : 0) |
        (c == '>' || c == '"' || c == '\'' || c == '<' || c == 0 ? kXmlTagStop : 0) |
        (c >= '0' && c <= '9' ? kXmlDigit | kXmlHexDigit : 0) |
        ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') ? kXmlHexDigit : 0));
}

struct CharClassTable {
    uint8_t of[256];
    constexpr CharClassTable() : of()
    {
        for (unsigned c = 0; c < 256; ++c)
            of[c] = ClassOf(c);
    }
};

inline constexpr CharClassTable kCharClasses{};

}  // namespace xml_detail

inline bool XmlIs(char c, XmlCharClass cls)
{
    return (xml_detail::kCharClasses.of[static_cast<unsigned char>(c)] & cls) != 0;
}

#endif
