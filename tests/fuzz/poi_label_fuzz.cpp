// PoiLabel: any blob read, written and read again gives the same fields (the
// texts cut to what a record holds), in a well-formed blob that writing again
// reproduces.
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "record_compare.h"
#include "records/poi_label.h"

// Takes the bytes through two rounds: data is read into first, first is written to blob, an exact
// copy of blob is read into second, and second is written to again. The layout is checked on blob
// alone, before anything is read from it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    PoiLabel first;
    first.ReadFrom(data, static_cast<int32_t>(size));

    uint8_t blob[4096];
    // Zeroed so that bytes WriteTo leaves alone are equal in both buffers when they are compared.
    std::memset(blob, 0, sizeof blob);
    int32_t length = first.WriteTo(blob, sizeof blob);
    // 48 bytes are the record with both texts empty. Each count is one byte, so the longest is 48
    // + 2 * 255 + 2 * 255 = 1068.
    FUZZ_CHECK(length >= 48 && length <= 1068 && length % 4 == 0);
    FUZZ_CHECK(blob[0] == (length & 0xFF) && blob[1] == (length >> 8) && blob[2] == 0 && blob[3] == 0);
    FUZZ_CHECK(blob[4] == first.headerByte);
    int32_t nameCount = blob[46];
    FUZZ_CHECK(47 + 2 * nameCount < length);
    int32_t descriptionCount = blob[47 + 2 * nameCount];
    // Counts of 3 and 2 units give 48 + 6 + 4 = 58, which is padded to a length of 60.
    int32_t end = 48 + 2 * nameCount + 2 * descriptionCount;
    FUZZ_CHECK(end <= length && length - end < 4);
    if (nameCount > 0)
        FUZZ_CHECK(blob[47 + 2 * nameCount - 2] == 0 && blob[47 + 2 * nameCount - 1] == 0);
    if (descriptionCount > 0)
        FUZZ_CHECK(blob[end - 2] == 0 && blob[end - 1] == 0);

    // A read past the record would go unnoticed inside the 4096 bytes of blob.
    uint8_t* exact = new uint8_t[length];
    std::memcpy(exact, blob, length);
    PoiLabel second;
    second.ReadFrom(exact, length);
    delete[] exact;

    FUZZ_CHECK(second.headerByte == first.headerByte);
    FUZZ_CHECK(second.attrB == first.attrB);
    FUZZ_CHECK(second.identifier == first.identifier);
    FUZZ_CHECK(second.f2Value == first.f2Value);
    FUZZ_CHECK(second.attrA == first.attrA);
    FUZZ_CHECK(second.rowId == first.rowId);
    FUZZ_CHECK(second.groupIndex == first.groupIndex);
    FUZZ_CHECK(second.flags == first.flags);
    FUZZ_CHECK(second.longitude == first.longitude);
    FUZZ_CHECK(second.latitude == first.latitude);
    FUZZ_CHECK(second.attrC == first.attrC);
    FUZZ_CHECK(second.attrD == first.attrD);
    FUZZ_CHECK(SameStoredText(first.name, second.name));
    FUZZ_CHECK(SameStoredText(first.description, second.description));

    uint8_t again[4096];
    std::memset(again, 0, sizeof again);
    FUZZ_CHECK(second.WriteTo(again, sizeof again) == length);
    FUZZ_CHECK(std::memcmp(again, blob, length) == 0);
    return 0;
}
