#ifndef LUMTRA_RECORDS_POI_LABEL_H
#define LUMTRA_RECORDS_POI_LABEL_H

#include <cstdint>

// One POI label (point): a row of WPOILABEL_V1, whose DATA holds the packed
// record. The label owns both texts (new[]/delete[]).
class PoiLabel {
public:
    PoiLabel();
    ~PoiLabel();
    PoiLabel(const PoiLabel&) = delete;
    PoiLabel& operator=(const PoiLabel&) = delete;

    // The values of a label the tool makes itself; draws the identifier from
    // NextRandom. Takes ownership of both texts (either may be null); texts
    // held before are freed.
    void InitNew(int32_t groupIndex, char16_t* name, char16_t* description, int32_t longitude,
                 int32_t latitude);
    // Every field but the texts as InitNew sets them, the identifier given:
    // for a label that drew it when it was made and is written later.
    void SetNewValues(int32_t identifier, int32_t groupIndex, int32_t longitude, int32_t latitude);
    // The caller keeps its blob. Bytes missing from a short blob read as zero.
    void ReadFrom(const uint8_t* blob, int32_t length);
    // Returns the blob length, also stored in bytes 0 to 3; headerByte is
    // written as held, and a text over kMaxTextUnits is stored cut
    // (StoredTextUnits). Gives 0 when the record does not fit capacity;
    // nothing is written past capacity.
    int32_t WriteTo(uint8_t* buffer, int32_t capacity) const;

    uint8_t headerByte = 0;
    uint8_t attrB = 0;
    int32_t identifier = 0;
    int32_t f2Value = 0;
    uint32_t attrA = 0;
    // The row's ROWID, which SQLite lets grow past 32 bits; the blob's field
    // holds only its low 32 bits.
    int64_t rowId = 0;
    int32_t groupIndex = 0;
    uint32_t flags = 0;
    int32_t longitude = 0;  // units of 2^-23 degree, east positive
    int32_t latitude = 0;   // units of 2^-23 degree, north positive
    uint32_t attrC = 0;
    uint32_t attrD = 0;
    char16_t* name = nullptr;
    char16_t* description = nullptr;
};

#endif
