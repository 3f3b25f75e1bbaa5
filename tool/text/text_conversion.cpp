#include "text/text_conversion.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/ansi_code_page.h"
#include "text/utf16_surrogates.h"
#include "text/utf8_continuation.h"
#include "text/utf8_writer.h"

char* Utf16ToUtf8(const char16_t* text)
{
    size_t length = 0;
    if (text != nullptr)
        while (text[length] != 0)
            ++length;
    if (length > (SIZE_MAX - 1) / 3)
        return nullptr;
    // Three bytes per unit is the worst case: a pair takes four for its two.
    char* out = new (std::nothrow) char[3 * length + 1];
    if (out == nullptr)
        return nullptr;
    Utf16ToUtf8Into(text, length, out);
    return out;
}

size_t Utf16ToUtf8Into(const char16_t* text, size_t length, char* out)
{
    char* o = out;
    for (size_t i = 0; i < length; ++i) {
        uint32_t u = text[i];
        if (IsHighSurrogate(u) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
            // Characters beyond the Basic Multilingual Plane must reach the KML
            // as themselves, not as two encoded halves that UTF-8 readers refuse.
            u = CombineSurrogates(u, text[i + 1]);
            ++i;
        }
        // Lone surrogates included: the text keeps them, readers decide.
        o = WriteUtf8(u, o);
    }
    *o = 0;
    return static_cast<size_t>(o - out);
}

namespace {

// One character of a text of more than one byte as Utf8ToUtf16 reads it,
// from in: its units (0 for the end of the text or a character that decodes
// to zero, which ends it too; 2 for a pair) and the bytes it takes (0 at the
// end). Each byte is looked at only after the one before it proved to be a
// continuation byte, so the reading stops at the terminating zero.
struct Utf8Char {
    int units;
    size_t bytes;
    char16_t unit[2];
};

Utf8Char ReadUtf8Char(const unsigned char* in)
{
    unsigned char b0 = in[0];
    if (b0 == 0)
        return {0, 0, {0, 0}};
    if (b0 < 0x80)
        return {1, 1, {b0, 0}};
    if (b0 >= 0xF0 && b0 <= 0xF4 && IsUtf8Continuation(in[1]) && IsUtf8Continuation(in[2]) &&
        IsUtf8Continuation(in[3])) {
        uint32_t c = (static_cast<uint32_t>(b0 & 0x07) << 18) | (static_cast<uint32_t>(in[1] & 0x3F) << 12) |
                     (static_cast<uint32_t>(in[2] & 0x3F) << 6) | (in[3] & 0x3Fu);
        if (c >= kFirstSupplementaryCodePoint && c <= 0x10FFFF) {
            SurrogatePair pair = SplitIntoSurrogates(c);
            return {2, 4, {pair.high, pair.low}};
        }
    }
    uint32_t unit;
    size_t bytes;
    if (b0 >= 0xE0 && IsUtf8Continuation(in[1]) && IsUtf8Continuation(in[2])) {
        // Lead bytes F0-FF that start no well-formed 4-byte sequence keep
        // the reading the tool always gave them: their low four bits, the
        // fourth byte then read on its own.
        unit = (static_cast<uint32_t>(b0 & 0x0F) << 12) | (static_cast<uint32_t>(in[1] & 0x3F) << 6) |
               (in[2] & 0x3Fu);
        bytes = 3;
    } else if (b0 >= 0xC0 && b0 <= 0xDF && IsUtf8Continuation(in[1])) {
        unit = (static_cast<uint32_t>(b0 & 0x1F) << 6) | (in[1] & 0x3Fu);
        bytes = 2;
    } else {
        // Not UTF-8: the byte's ISO 8859-1 reading, which keeps the accented
        // letters of texts copied into KML byte for byte.
        unit = b0;
        bytes = 1;
    }
    return {unit != 0 ? 1 : 0, bytes, {static_cast<char16_t>(unit), 0}};
}

}  // namespace

char16_t* Utf8ToUtf16(const char* text)
{
    if (text == nullptr)
        return nullptr;
    size_t length = std::strlen(text);
    if (length > SIZE_MAX / sizeof(char16_t) - 1)
        return nullptr;
    // One unit per byte is the worst case: a 4-byte sequence gives two.
    char16_t* out = new (std::nothrow) char16_t[length + 1];
    if (out == nullptr)
        return nullptr;
    Utf8ToUtf16Into(text, out);
    return out;
}

size_t Utf8ToUtf16Into(const char* text, char16_t* out)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    if (in[0] == 0 || in[1] == 0) {
        // A text this short says nothing about its encoding; it is read as the
        // system reads its own single bytes.
        size_t length = in[0] != 0 ? 1 : 0;
        if (length == 1)
            out[0] = AnsiByteToUtf16(in[0]);
        out[length] = 0;
        return length;
    }
    size_t o = 0;
    for (;;) {
        Utf8Char c = ReadUtf8Char(in);
        if (c.units == 0)
            break;
        out[o++] = c.unit[0];
        if (c.units == 2)
            out[o++] = c.unit[1];
        in += c.bytes;
    }
    out[o] = 0;
    return o;
}

Utf8Prefix MeasureUtf8Prefix(const char* text, size_t maxUnits)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    if (in[0] == 0 || in[1] == 0) {
        size_t length = in[0] != 0 ? 1 : 0;
        return {length, length, false};
    }
    // Reading a character needs nothing past its own bytes but that the next
    // byte is no continuation byte, which the zero after a kept prefix is not:
    // so each kept character reads the same from the prefix as from the text.
    size_t i = 0;
    size_t units = 0;
    size_t last = 0;  // where the last kept character begins
    bool lastIsHighSurrogate = false;
    for (;;) {
        Utf8Char c = ReadUtf8Char(in + i);
        if (c.units == 0)
            return {i + c.bytes, units, false};
        if (units + static_cast<size_t>(c.units) > maxUnits) {
            if (units == maxUnits && lastIsHighSurrogate)
                return {last, units - 1, true};
            return {i, units, true};
        }
        last = i;
        lastIsHighSurrogate = c.units == 1 && IsHighSurrogate(c.unit[0]);
        units += static_cast<size_t>(c.units);
        i += c.bytes;
    }
}
