// PoiGroup: any blob read, written and read again gives the same fields (the
// header byte aside, which is always written as 2, and a name cut to what a
// record holds), in a well-formed blob that writing again reproduces.
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "record_compare.h"
#include "records/poi_group.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    PoiGroup first;
    first.ReadFrom(data, static_cast<int32_t>(size));

    uint8_t blob[4096];
    std::memset(blob, 0, sizeof blob);
    int32_t length = first.WriteTo(blob, sizeof blob);
    FUZZ_CHECK(length >= 40 && length <= 548 && length % 4 == 0);
    FUZZ_CHECK(blob[0] == (length & 0xFF) && blob[1] == (length >> 8) && blob[2] == 0 && blob[3] == 0);
    FUZZ_CHECK(blob[4] == 2);
    int32_t count = blob[36];
    FUZZ_CHECK(37 + 2 * count <= length && length - (37 + 2 * count) < 4);
    if (count > 0)
        FUZZ_CHECK(blob[37 + 2 * count - 2] == 0 && blob[37 + 2 * count - 1] == 0);

    // Read from an exact copy so that a read past the blob is seen.
    uint8_t* exact = new uint8_t[length];
    std::memcpy(exact, blob, length);
    PoiGroup second;
    second.ReadFrom(exact, length);
    delete[] exact;

    FUZZ_CHECK(second.headerByte == 2);
    FUZZ_CHECK(second.identifier == first.identifier);
    FUZZ_CHECK(second.f2Value == first.f2Value);
    FUZZ_CHECK(second.flags == first.flags);
    FUZZ_CHECK(second.attrA == first.attrA);
    FUZZ_CHECK(second.attrB == first.attrB);
    FUZZ_CHECK(second.rowId == first.rowId);
    FUZZ_CHECK(second.attrC == first.attrC);
    FUZZ_CHECK(second.attrD == first.attrD);
    FUZZ_CHECK(second.attrE == first.attrE);
    FUZZ_CHECK(SameStoredText(first.name, second.name));

    uint8_t again[4096];
    std::memset(again, 0, sizeof again);
    FUZZ_CHECK(second.WriteTo(again, sizeof again) == length);
    FUZZ_CHECK(std::memcmp(again, blob, length) == 0);
    return 0;
}
