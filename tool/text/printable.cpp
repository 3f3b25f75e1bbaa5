#include "text/printable.h"

#include <new>

#include "text/text_conversion.h"
#include "text/utf8_continuation.h"

namespace {

bool NeedsEscape(unsigned char byte)
{
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
}

}  // namespace

Printable::Printable(const char* text) : converted(nullptr), owned(nullptr), shown("")
{
    if (text != nullptr)
        Show(text);
}

Printable::Printable(const char16_t* text) : converted(nullptr), owned(nullptr), shown("")
{
    if (text == nullptr)
        return;
    converted = Utf16ToUtf8(text);
    if (converted != nullptr)
        Show(converted);
}

Printable::~Printable()
{
    delete[] owned;
    delete[] converted;
}

void Printable::Show(const char* text)
{
    // One pass finds where the shown part ends and how many bytes it escapes.
    size_t length = 0;
    size_t escapes = 0;
    int characters = 0;
    for (; text[length] != '\0'; ++length) {
        unsigned char byte = static_cast<unsigned char>(text[length]);
        bool startsCharacter = !IsUtf8Continuation(byte);
        if (startsCharacter && characters++ == kShownNameCharacters)
            break;
        if (NeedsEscape(byte))
            ++escapes;
    }
    // Most names are shown as they are, without a copy.
    if (escapes == 0 && text[length] == '\0') {
        shown = text;
        return;
    }
    owned = new (std::nothrow) char[length + 3 * escapes + 1];
    if (owned == nullptr)
        return;
    static const char kDigits[] = "0123456789ABCDEF";
    char* out = owned;
    for (size_t i = 0; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (NeedsEscape(byte)) {
            *out++ = '\\';
            *out++ = 'x';
            *out++ = kDigits[byte >> 4];
            *out++ = kDigits[byte & 0xF];
        } else {
            *out++ = static_cast<char>(byte);
        }
    }
    *out = '\0';
    shown = owned;
}
