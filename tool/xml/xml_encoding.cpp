/*
 * Works out the encoding of an XML file from its first bytes and turns UTF-16, Latin-1 or
 * Windows-1252 into UTF-8. FindXmlEncoding comes first; its result, with the size of the
 * byte-order mark, steers either ConvertToUtf8, which converts a whole text into one new array, or
 * XmlDecodingSource, which converts while being read. The two paths share the Windows-1252 table
 * but each has its own decoding loop, so a change to the mapping of bytes or surrogates belongs in
 * both. Neither path handles AsWritten or Unsupported apart: whatever is not UTF-16 or
 * Windows-1252 is converted as Latin-1.
 */
#include "xml/xml_encoding.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "text/ascii_case.h"
#include "text/utf16_surrogates.h"
#include "text/utf8_writer.h"
#include "xml/xml_char_class.h"

namespace {

// Windows-1252's characters for 80-9F; 0 where it defines none.
const uint16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

struct EncodingName {
    // Must be in lower case, since EqualNoCase lowers only the declared name.
    const char* name;
    XmlEncoding encoding;
};

// The names files declare, compared ignoring case. A UTF-16 declaration on a
// file of 8-bit bytes is a mistake some programs make; its bytes are read as
// written.
const EncodingName kEncodingNames[] = {
    {"utf-8", XmlEncoding::AsWritten},
    {"utf8", XmlEncoding::AsWritten},
    {"us-ascii", XmlEncoding::AsWritten},
    {"ascii", XmlEncoding::AsWritten},
    {"utf-16", XmlEncoding::AsWritten},
    {"utf-16le", XmlEncoding::AsWritten},
    {"utf-16be", XmlEncoding::AsWritten},
    {"iso-8859-1", XmlEncoding::Latin1},
    {"iso8859-1", XmlEncoding::Latin1},
    {"iso_8859-1", XmlEncoding::Latin1},
    {"latin-1", XmlEncoding::Latin1},
    {"latin1", XmlEncoding::Latin1},
    {"windows-1252", XmlEncoding::Windows1252},
    {"cp1252", XmlEncoding::Windows1252},
};

// The declared name is a piece of the text with no terminating zero, so its length comes
// separately and is compared first; the loop then stays inside both strings.
bool EqualNoCase(const char* a, size_t length, const char* name)
{
    if (std::strlen(name) != length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (AsciiLower(a[i]) != name[i])
            return false;
    return true;
}

// "<?xml" written in 16-bit units, low byte first when littleEndian.
bool StartsWithUtf16Declaration(const char* text, size_t size, bool littleEndian)
{
    static const char kOpen[] = "<?xml";
    if (size < 10)
        return false;
    for (size_t i = 0; i < 5; ++i) {
        // Little-endian "<" is the bytes 3C 00, big-endian 00 3C. Requiring the other byte to be
        // zero keeps an 8-bit "<?xml" from matching.
        char low = littleEndian ? text[2 * i] : text[2 * i + 1];
        char high = littleEndian ? text[2 * i + 1] : text[2 * i];
        if (low != kOpen[i] || high != 0)
            return false;
    }
    return true;
}

// The encoding name of an 8-bit XML declaration at the start of text (after
// white space); false when there is no declaration or it names none.
bool DeclaredName(const char* text, size_t size, const char** name, size_t* length)
{
    const char* p = text;
    const char* end = text + size;
    while (p != end && XmlIs(*p, kXmlSpace))
        ++p;
    // The length test comes first so that p[5] can be read. The white space after "<?xml" rules
    // out other targets that start alike, such as "<?xml-stylesheet".
    if (end - p < 6 || std::memcmp(p, "<?xml", 5) != 0 || !XmlIs(p[5], kXmlSpace))
        return false;
    // Without a ">" the search runs to the end of the bytes given.
    const void* close = std::memchr(p, '>', static_cast<size_t>(end - p));
    const char* declarationEnd = close != nullptr ? static_cast<const char*>(close) : end;
    static const char kAttribute[] = "encoding";
    // Starting at the white space after "<?xml" makes a[-1] readable from the first step. The
    // white space required before the word keeps a longer name that merely ends in "encoding" from
    // matching.
    for (const char* a = p + 5; a + 8 <= declarationEnd; ++a) {
        if (std::memcmp(a, kAttribute, 8) != 0 || !XmlIs(a[-1], kXmlSpace))
            continue;
        const char* q = a + 8;
        while (q != declarationEnd && XmlIs(*q, kXmlSpace))
            ++q;
        if (q == declarationEnd || *q != '=')
            continue;
        ++q;
        while (q != declarationEnd && XmlIs(*q, kXmlSpace))
            ++q;
        if (q == declarationEnd || (*q != '"' && *q != '\''))
            continue;
        // Only the same kind of quote closes the value. An empty value still counts as a name, of
        // length 0, which matches no known encoding and so ends up as Unsupported.
        const void* quote = std::memchr(q + 1, *q, static_cast<size_t>(declarationEnd - q - 1));
        if (quote == nullptr)
            return false;
        *name = q + 1;
        *length = static_cast<size_t>(static_cast<const char*>(quote) - *name);
        return true;
    }
    return false;
}

// Adds one byte for the terminating zero; the test keeps that sum from wrapping to 0. Gives null
// when memory runs out.
std::unique_ptr<char[]> NewText(size_t capacity)
{
    return std::unique_ptr<char[]>(capacity < SIZE_MAX ? new (std::nothrow) char[capacity + 1] : nullptr);
}

// The mark's size is subtracted from size, so found must come from this same text. The converted
// text and its size are set only on success, and *nulOffset only for NulCharacter.
XmlConversion ConvertUtf16(const char* text, size_t size, const XmlEncodingFound& found, char** converted,
                           size_t* convertedSize, size_t* nulOffset)
{
    bool little = found.encoding == XmlEncoding::Utf16LittleEndian;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    // The division drops an odd last byte.
    size_t units = (size - found.byteOrderMark) / 2;
    // Every unit takes at most 3 bytes; a pair of them 4.
    if (units > (SIZE_MAX - 1) / 3)
        return XmlConversion::OutOfMemory;
    std::unique_ptr<char[]> out = NewText(units * 3);
    if (out == nullptr)
        return XmlConversion::OutOfMemory;
    char* o = out.get();
    auto unitAt = [&](size_t i) -> char16_t {
        const unsigned char* u = bytes + found.byteOrderMark + 2 * i;
        return static_cast<char16_t>(little ? u[0] | (u[1] << 8) : (u[0] << 8) | u[1]);
    };
    for (size_t i = 0; i < units; ++i) {
        char16_t unit = unitAt(i);
        // A zero unit at index 3 after a 2-byte mark gives offset 2 + 2 * 3 = 8.
        if (unit == 0) {
            *nulOffset = found.byteOrderMark + 2 * i;
            return XmlConversion::NulCharacter;
        }
        uint32_t codePoint = unit;
        // D83D followed by DE00 becomes 1F600, written as F0 9F 98 80, and the second unit is
        // skipped. A surrogate without its partner goes on alone as its own code point.
        if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
            codePoint = CombineSurrogates(unit, unitAt(i + 1));
            ++i;
        }
        o = WriteUtf8(codePoint, o);
    }
    *o = '\0';
    *convertedSize = static_cast<size_t>(o - out.get());
    *converted = out.release();
    return XmlConversion::Converted;
}

XmlConversion ConvertSingleByte(const char* text, size_t size, XmlEncoding encoding, char** converted,
                                size_t* convertedSize)
{
    // Three bytes each is the worst case: Windows-1252's 80 is U+20AC, which takes E2 82 AC. The
    // limit also leaves room for the terminating zero.
    if (size > (SIZE_MAX - 1) / 3)
        return XmlConversion::OutOfMemory;
    std::unique_ptr<char[]> out = NewText(size * 3);
    if (out == nullptr)
        return XmlConversion::OutOfMemory;
    char* o = out.get();
    for (size_t i = 0; i < size; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        uint32_t codePoint = byte;
        // The two encodings differ only in 80-9F; in Latin-1 each byte is its own code point, so
        // 80 becomes C2 80.
        if (byte >= 0x80 && byte <= 0x9F && encoding == XmlEncoding::Windows1252)
            codePoint = kWindows1252High[byte - 0x80];
        if (byte < 0x80 || codePoint == 0)
            *o++ = static_cast<char>(byte);
        else
            o = WriteUtf8(codePoint, o);
    }
    *o = '\0';
    *convertedSize = static_cast<size_t>(o - out.get());
    *converted = out.release();
    return XmlConversion::Converted;
}

}  // namespace

// The tests run from the surest sign to the weakest, and the first match decides: a mark overrides
// whatever the declaration says. A name returned for Unsupported points into text and is valid
// only as long as text is.
XmlEncodingFound FindXmlEncoding(const char* text, size_t size)
{
    XmlEncodingFound found = {XmlEncoding::AsWritten, 0, nullptr, 0};
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return found;
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        found.encoding = XmlEncoding::Utf16LittleEndian;
        found.byteOrderMark = 2;
        return found;
    }
    if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        found.encoding = XmlEncoding::Utf16BigEndian;
        found.byteOrderMark = 2;
        return found;
    }
    // Has to precede DeclaredName, which looks for 8-bit characters and would find no declaration
    // in UTF-16, leaving the file AsWritten.
    if (StartsWithUtf16Declaration(text, size, true)) {
        found.encoding = XmlEncoding::Utf16LittleEndian;
        return found;
    }
    if (StartsWithUtf16Declaration(text, size, false)) {
        found.encoding = XmlEncoding::Utf16BigEndian;
        return found;
    }
    const char* name = nullptr;
    size_t length = 0;
    if (!DeclaredName(text, size, &name, &length))
        return found;
    for (const EncodingName& known : kEncodingNames) {
        if (EqualNoCase(name, length, known.name)) {
            found.encoding = known.encoding;
            return found;
        }
    }
    found.encoding = XmlEncoding::Unsupported;
    found.name = name;
    found.nameLength = length;
    return found;
}

XmlConversion ConvertToUtf8(const char* text, size_t size, const XmlEncodingFound& found, char** converted,
                            size_t* convertedSize, size_t* nulOffset)
{
    if (found.encoding == XmlEncoding::Utf16LittleEndian || found.encoding == XmlEncoding::Utf16BigEndian)
        return ConvertUtf16(text, size, found, converted, convertedSize, nulOffset);
    return ConvertSingleByte(text, size, found.encoding, converted, convertedSize);
}

// Keeps the pointers without copying, so the bytes read ahead and the other source must outlive
// this object.
XmlDecodingSource::XmlDecodingSource(const XmlEncodingFound& found, const char* readAhead, size_t readAheadSize,
                                     XmlTextSource* restSource)
    : encoding(found.encoding), ahead(readAhead), aheadLeft(readAheadSize), rest(restSource),
      skip(found.byteOrderMark)
{
}

// The file's next byte; false at its end.
bool XmlDecodingSource::NextByte(unsigned char* byte)
{
    // The bytes read ahead are used up before the other source is asked for its first block.
    if (aheadLeft > 0) {
        *byte = static_cast<unsigned char>(*ahead++);
        --aheadLeft;
        ++offset;
        return true;
    }
    if (inputPosition == inputLength) {
        if (restEnded)
            return false;
        inputLength = rest->Read(input, sizeof input);
        inputPosition = 0;
        // An empty read is remembered, so the other source is not read again after its end.
        if (inputLength == 0) {
            restEnded = true;
            return false;
        }
    }
    *byte = static_cast<unsigned char>(input[inputPosition++]);
    ++offset;
    return true;
}

bool XmlDecodingSource::DecodeOne()
{
    pendingLength = pendingPosition = 0;
    unsigned char byte = 0;
    // Skipping the mark through NextByte counts it in offset, which keeps reported offsets
    // relative to the start of the file.
    while (skip > 0) {
        if (!NextByte(&byte))
            return false;
        --skip;
    }
    if (encoding != XmlEncoding::Utf16LittleEndian && encoding != XmlEncoding::Utf16BigEndian) {
        if (!NextByte(&byte))
            return false;
        if (byte == 0) {
            nulSeen = true;
            // NextByte has already moved offset past the zero byte.
            nulOffset = offset - 1;
            return false;
        }
        uint32_t codePoint = byte;
        if (byte >= 0x80 && byte <= 0x9F && encoding == XmlEncoding::Windows1252)
            codePoint = kWindows1252High[byte - 0x80];
        // Bytes that the encoding leaves undefined stay as they are.
        if (byte < 0x80 || codePoint == 0)
            pending[pendingLength++] = static_cast<char>(byte);
        else
            pendingLength = static_cast<int>(WriteUtf8(codePoint, pending) - pending);
        return true;
    }
    bool little = encoding == XmlEncoding::Utf16LittleEndian;
    // The next unit, and its offset in the file; false at the end (an odd
    // last byte is dropped).
    auto nextUnit = [&](char16_t* unit, size_t* at) {
        unsigned char first = 0;
        unsigned char second = 0;
        *at = offset;
        // Fetching single bytes lets a unit straddle two blocks, or the bytes read ahead and the
        // first block.
        if (!NextByte(&first) || !NextByte(&second))
            return false;
        *unit = static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second);
        return true;
    };
    char16_t unit = 0;
    size_t at = 0;
    if (haveUnit) {
        unit = unitAhead;
        // The held unit was the last thing read, so it began two bytes back.
        at = offset - 2;
        haveUnit = false;
    } else if (!nextUnit(&unit, &at)) {
        return false;
    }
    if (unit == 0) {
        nulSeen = true;
        nulOffset = at;
        return false;
    }
    uint32_t codePoint = unit;
    if (IsHighSurrogate(unit)) {
        char16_t low = 0;
        size_t lowAt = 0;
        if (nextUnit(&low, &lowAt)) {
            if (IsLowSurrogate(low)) {
                codePoint = CombineSurrogates(unit, low);
            } else {
                // The unit is kept because it may be a NUL or start a pair itself: in D83D D83D
                // DE00 the first stands alone, and the second, held here, pairs with DE00 on the
                // next call.
                haveUnit = true;
                unitAhead = low;
            }
        }
    }
    // A lone surrogate takes its 3-byte form.
    pendingLength = static_cast<int>(WriteUtf8(codePoint, pending) - pending);
    return true;
}

// Returns fewer bytes than capacity only at the end of the text. A character may be split between
// calls: with room for two bytes, E2 82 AC gives E2 82 now and AC next time.
size_t XmlDecodingSource::Read(char* buffer, size_t capacity)
{
    size_t produced = 0;
    while (produced < capacity) {
        if (pendingPosition == pendingLength) {
            // Once set, ended stays set, so decoding does not resume with the bytes after a NUL.
            if (ended || !DecodeOne()) {
                ended = true;
                break;
            }
        }
        buffer[produced++] = pending[pendingPosition++];
    }
    return produced;
}
