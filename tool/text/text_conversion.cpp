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

    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    if (length <= 1) {
        // A text this short says nothing about its encoding; it is read as the
        // system reads its own single bytes.
        if (length == 1)
            out[0] = AnsiByteToUtf16(in[0]);
        out[length] = 0;
        return out;
    }

    // Each byte is looked at only after the one before it proved to be a
    // continuation byte, so the scan stops at the terminating zero.
    size_t o = 0;
    size_t i = 0;
    while (in[i] != 0) {
        unsigned char b0 = in[i];
        uint32_t unit;
        if (b0 < 0x80) {
            out[o++] = b0;
            ++i;
            continue;
        }
        if (b0 >= 0xF0 && b0 <= 0xF4 && IsUtf8Continuation(in[i + 1]) && IsUtf8Continuation(in[i + 2]) &&
            IsUtf8Continuation(in[i + 3])) {
            uint32_t c = (static_cast<uint32_t>(b0 & 0x07) << 18) |
                         (static_cast<uint32_t>(in[i + 1] & 0x3F) << 12) |
                         (static_cast<uint32_t>(in[i + 2] & 0x3F) << 6) | (in[i + 3] & 0x3Fu);
            if (c >= kFirstSupplementaryCodePoint && c <= 0x10FFFF) {
                SurrogatePair pair = SplitIntoSurrogates(c);
                out[o++] = pair.high;
                out[o++] = pair.low;
                i += 4;
                continue;
            }
        }
        if (b0 >= 0xE0 && IsUtf8Continuation(in[i + 1]) && IsUtf8Continuation(in[i + 2])) {
            // Lead bytes F0-FF that start no well-formed 4-byte sequence keep
            // the reading the tool always gave them: their low four bits, the
            // fourth byte then read on its own.
            unit = (static_cast<uint32_t>(b0 & 0x0F) << 12) |
                   (static_cast<uint32_t>(in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3Fu);
            i += 3;
        } else if (b0 >= 0xC0 && b0 <= 0xDF && IsUtf8Continuation(in[i + 1])) {
            unit = (static_cast<uint32_t>(b0 & 0x1F) << 6) | (in[i + 1] & 0x3Fu);
            i += 2;
        } else {
            // Not UTF-8: the byte's ISO 8859-1 reading, which keeps the accented
            // letters of texts copied into KML byte for byte.
            unit = b0;
            ++i;
        }
        if (unit == 0)
            break;
        out[o++] = static_cast<char16_t>(unit);
    }
    out[o] = 0;
    return out;
}
