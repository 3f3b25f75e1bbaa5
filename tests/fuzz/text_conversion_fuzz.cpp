// Utf8ToUtf16 and Utf16ToUtf8 (and Utf16ToUtf8Into) on any input. Read as
// UTF-8, the bytes must give a text no longer than the input, and every cut
// that MeasureUtf8Prefix finds must keep bytes that convert to the whole
// text's first units, cut as a record cuts a text; read as UTF-16 units, they
// must come back unit for unit through UTF-8, lone surrogates included.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "text/text_conversion.h"
#include "text/utf16_surrogates.h"

namespace {

size_t UnitCount(const char16_t* text)
{
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

void CheckAsUtf8(const uint8_t* data, size_t size)
{
    std::vector<char> bytes(data, data + size);
    bytes.push_back('\0');
    size_t length = std::strlen(bytes.data());

    char16_t* wide = Utf8ToUtf16(bytes.data());
    FUZZ_CHECK(wide != nullptr);
    size_t units = UnitCount(wide);
    FUZZ_CHECK(units <= length);

    char* narrow = Utf16ToUtf8(wide);
    FUZZ_CHECK(narrow != nullptr);
    FUZZ_CHECK(std::strlen(narrow) <= 3 * units);

    // Whatever the first reading made of the bytes is stable from then on.
    char16_t* again = Utf8ToUtf16(narrow);
    FUZZ_CHECK(again != nullptr);
    FUZZ_CHECK(UnitCount(again) == units && std::memcmp(again, wide, units * sizeof(char16_t)) == 0);

    // The same reading into a block of the caller's.
    std::vector<char16_t> block(length + 1, u'\x7f');
    FUZZ_CHECK(Utf8ToUtf16Into(bytes.data(), block.data()) == units);
    FUZZ_CHECK(std::memcmp(block.data(), wide, (units + 1) * sizeof(char16_t)) == 0);

    // Cut to a few units and to a record's 254: the kept bytes give the units
    // a record keeps of the whole text, maxUnits or one fewer instead of
    // ending on a high surrogate.
    for (size_t maxUnits : {size_t{3}, size_t{4}, size_t{5}, size_t{254}}) {
        Utf8Prefix prefix = MeasureUtf8Prefix(bytes.data(), maxUnits);
        size_t keep = units;
        if (units > maxUnits)
            keep = IsHighSurrogate(wide[maxUnits - 1]) ? maxUnits - 1 : maxUnits;
        FUZZ_CHECK(prefix.units == keep && prefix.cut == (units > maxUnits));
        FUZZ_CHECK(prefix.bytes <= length && prefix.bytes <= 3 * keep + 3);
        std::vector<char> kept(bytes.begin(), bytes.begin() + static_cast<long>(prefix.bytes));
        kept.push_back('\0');
        char16_t* keptWide = Utf8ToUtf16(kept.data());
        FUZZ_CHECK(keptWide != nullptr);
        FUZZ_CHECK(UnitCount(keptWide) == keep && std::memcmp(keptWide, wide, keep * sizeof(char16_t)) == 0);
        delete[] keptWide;
    }

    delete[] again;
    delete[] narrow;
    delete[] wide;
}

void CheckAsUtf16(const uint8_t* data, size_t size)
{
    std::vector<char16_t> units;
    for (size_t i = 0; i + 1 < size; i += 2) {
        char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    size_t count = units.size();
    units.push_back(0);

    char* narrow = Utf16ToUtf8(units.data());
    FUZZ_CHECK(narrow != nullptr);
    FUZZ_CHECK(std::strlen(narrow) <= 3 * count);

    // The writers' form into a block of their own gives the same bytes.
    std::vector<char> block(3 * count + 1, '\x7f');
    size_t written = Utf16ToUtf8Into(units.data(), count, block.data());
    FUZZ_CHECK(written == std::strlen(narrow) && block[written] == '\0');
    FUZZ_CHECK(std::memcmp(block.data(), narrow, written) == 0);

    char16_t* back = Utf8ToUtf16(narrow);
    FUZZ_CHECK(back != nullptr);
    FUZZ_CHECK(UnitCount(back) == count);
    FUZZ_CHECK(std::memcmp(back, units.data(), count * sizeof(char16_t)) == 0);

    delete[] back;
    delete[] narrow;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckAsUtf8(data, size);
    CheckAsUtf16(data, size);
    return 0;
}
