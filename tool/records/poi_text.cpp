#include "records/poi_text.h"

#include <new>

#include "records/bit_stream.h"
#include "text/utf16_surrogates.h"

int32_t Utf16Length(const char16_t* text)
{
    if (text == nullptr)
        return 0;
    int32_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

int32_t StoredTextUnits(const char16_t* text)
{
    if (text == nullptr)
        return 0;
    // Only the first units matter, so a long text is not measured to its end.
    int32_t length = 0;
    while (length <= kMaxTextUnits && text[length] != 0)
        ++length;
    if (length <= kMaxTextUnits)
        return length;
    // Cutting between the two halves of a surrogate pair would leave a lone
    // high surrogate at the end, which no UTF-8 writer can render as the
    // character; drop the whole pair instead.
    if (IsHighSurrogate(text[kMaxTextUnits - 1]))
        return kMaxTextUnits - 1;
    return kMaxTextUnits;
}

char16_t* ReadStoredText(BitReader& reader)
{
    int32_t count = reader.Read8();
    if (count == 0)
        return nullptr;
    char16_t* text = new (std::nothrow) char16_t[count + 1];
    if (text == nullptr) {
        for (int32_t i = 0; i < count; ++i)
            reader.Read16();
        return nullptr;
    }
    reader.Read16Units(text, count);
    // A stored text without its zero unit still ends after its last unit.
    text[count] = 0;
    return text;
}

void WriteStoredText(BitWriter& writer, const char16_t* text)
{
    if (text == nullptr) {
        writer.Write8(0);
        return;
    }
    int32_t units = StoredTextUnits(text);
    writer.Write8(static_cast<uint32_t>(units + 1));
    writer.Write16Units(text, units);
    writer.Write16(0);
}
