#ifndef LUMTRA_RECORDS_POI_GROUP_H
#define LUMTRA_RECORDS_POI_GROUP_H

#include <cstdint>

// One POI group (category): a row of WPOIGLOUP_V1, whose DATA holds the packed
// record. The group owns its name (new[]/delete[]).
class PoiGroup {
public:
    PoiGroup();
    ~PoiGroup();
    PoiGroup(const PoiGroup&) = delete;
    PoiGroup& operator=(const PoiGroup&) = delete;

    // Takes ownership of name (may be null).
    void InitNew(char16_t* name);
    // The caller keeps its blob.
    void ReadFrom(const uint8_t* blob, int32_t length);
    // Returns the blob length; a name over kMaxTextUnits is stored cut.
    int32_t WriteTo(uint8_t* buffer, int32_t capacity) const;

    int32_t identifier = 0;
    uint8_t headerByte = 0;
    uint8_t attrD = 0;
    uint32_t flags = 0;
    uint32_t attrB = 0;
    int32_t rowId = 0;
    uint32_t attrC = 0;
    int32_t f2Value = 0;
    uint32_t attrA = 0;
    uint16_t attrE = 0;
    char16_t* name = nullptr;
};

#endif
