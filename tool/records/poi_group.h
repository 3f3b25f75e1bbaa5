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

    // The values of a group the tool makes itself; draws the identifier from
    // NextRandom. Takes ownership of name (may be null); a name held before is
    // freed.
    void InitNew(char16_t* name);
    // The caller keeps its blob. Bytes missing from a short blob read as zero.
    void ReadFrom(const uint8_t* blob, int32_t length);
    // Returns the blob length, also stored in bytes 0 to 3; a name over
    // kMaxTextUnits is stored cut (StoredTextUnits). Byte 4 is always written
    // as 2, whatever headerByte holds. Gives 0 when the record does not fit
    // capacity; nothing is written past capacity.
    int32_t WriteTo(uint8_t* buffer, int32_t capacity) const;

    int32_t identifier = 0;
    uint8_t headerByte = 0;
    uint8_t attrD = 0;
    uint32_t flags = 0;
    uint32_t attrB = 0;
    // The row's ROWID, which SQLite lets grow past 32 bits; the blob's field
    // holds only its low 32 bits.
    int64_t rowId = 0;
    uint32_t attrC = 0;
    int32_t f2Value = 0;
    uint32_t attrA = 0;
    uint16_t attrE = 0;
    char16_t* name = nullptr;
};

#endif
