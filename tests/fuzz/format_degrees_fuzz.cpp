// FormatDegrees must write exactly what printf's "%.<n>f" writes for the same
// coordinate, for every stored value and every number of decimals it takes.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz_check.h"
#include "text/decimal_degrees.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (size_t offset = 0; offset + 5 <= size; offset += 5) {
        uint32_t bits = static_cast<uint32_t>(data[offset]) | static_cast<uint32_t>(data[offset + 1]) << 8 |
                        static_cast<uint32_t>(data[offset + 2]) << 16 |
                        static_cast<uint32_t>(data[offset + 3]) << 24;
        int32_t units;
        std::memcpy(&units, &bits, sizeof units);
        int decimals = 1 + data[offset + 4] % 8;

        char expected[64];
        int expectedLength = std::snprintf(expected, sizeof expected, "%.*f", decimals, units / 8388608.0);
        char written[64];
        int length = FormatDegrees(units, decimals, written);
        FUZZ_CHECK(length == expectedLength);
        FUZZ_CHECK(std::memcmp(written, expected, static_cast<size_t>(length)) == 0);
    }
    return 0;
}
