#ifndef LUMTRA_TESTS_FUZZ_RECORD_COMPARE_H
#define LUMTRA_TESTS_FUZZ_RECORD_COMPARE_H

#include <cstdint>

#include "records/poi_text.h"

// Whether stored, read back from a blob written of original, is original cut
// the way WriteTo cuts texts longer than a record holds.
inline bool SameStoredText(const char16_t* original, const char16_t* stored)
{
    if (original == nullptr || stored == nullptr)
        return original == stored;
    int32_t units = StoredTextUnits(original);
    if (units > kMaxTextUnits || units > Utf16Length(original))
        return false;
    for (int32_t i = 0; i < units; ++i) {
        if (original[i] != stored[i])
            return false;
    }
    return stored[units] == 0;
}

#endif
