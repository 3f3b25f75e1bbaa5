// Utf8ToUtf16 and Utf16ToUtf8 (and Utf16ToUtf8Into) on any input. Read as
// UTF-8, the bytes must give a text no longer than the input; read as UTF-16
// units, they must come back unit for unit through UTF-8, lone surrogates
// included.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "text/text_conversion.h"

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
