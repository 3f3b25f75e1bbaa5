// ReadKmlEntry on any bytes as a KMZ archive: it must end with the entry's
// text, zero-terminated at its length, or with a refusal that says why, and
// never read outside the archive or inflate without bound.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "kml/kmz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Its own block of exactly the archive's size, so that a read past the
    // end shows under the address sanitizer.
    std::vector<char> archive(data, data + size);
    char* text = nullptr;
    size_t textSize = 0;
    std::string cause;
    switch (ReadKmlEntry(archive.data(), archive.size(), &text, &textSize, &cause)) {
    case KmzResult::Read:
        FUZZ_CHECK(text != nullptr && text[textSize] == '\0');
        // Nothing in an archive of this size inflates beyond what deflate
        // can reach (about 1032 to 1).
        FUZZ_CHECK(textSize <= 1100 * size + 64);
        delete[] text;
        break;
    case KmzResult::Unreadable:
        FUZZ_CHECK(!cause.empty());
        break;
    case KmzResult::NoKml:
    case KmzResult::OutOfMemory:
        break;
    }
    return 0;
}
