/*
 * Fills, decodes and encodes one label's packed record. The blob carries no field tags, so
 * ReadFrom and WriteTo must keep the same fields in the same order and widths. The two texts come
 * last, each led by its own count.
 */
#include "records/poi_label.h"

#include "random_generator.h"
#include "records/bit_stream.h"
#include "records/poi_text.h"
#include "records/record_blob.h"
#include "records/record_flags.h"

PoiLabel::PoiLabel() = default;

PoiLabel::~PoiLabel()
{
    delete[] name;
    delete[] description;
}

void PoiLabel::InitNew(int32_t newGroupIndex, char16_t* newName, char16_t* newDescription,
                       int32_t newLongitude, int32_t newLatitude)
{
    SetNewValues(NextRandom(), newGroupIndex, newLongitude, newLatitude);
    // A text passed in again is kept, not freed while still in use.
    if (name != newName)
        delete[] name;
    name = newName;
    if (description != newDescription)
        delete[] description;
    description = newDescription;
}

// Leaves both texts alone, so LendTo can point them at arrays the label does not own.
void PoiLabel::SetNewValues(int32_t newIdentifier, int32_t newGroupIndex, int32_t newLongitude,
                            int32_t newLatitude)
{
    headerByte = 1;
    attrB = 1;
    identifier = newIdentifier;
    f2Value = 0;
    attrA = 0xFFFFFFFFu;
    rowId = 0;
    groupIndex = newGroupIndex;
    flags = kNewRecordFlags;
    longitude = newLongitude;
    latitude = newLatitude;
    attrC = 4096;
    attrD = 0;
}

void PoiLabel::ReadFrom(const uint8_t* blob, int32_t length)
{
    // The old texts go first, since the reads below overwrite both pointers.
    delete[] name;
    name = nullptr;
    delete[] description;
    description = nullptr;

    // A null or empty blob leaves every number zero and both texts null.
    ReadRecordBlob(blob, length, [this](BitReader& reader) {
        headerByte = reader.Read8();
        identifier = static_cast<int32_t>(reader.Read32());
        f2Value = static_cast<int32_t>(reader.Read32());
        attrA = reader.Read32();
        // Sign-extended: a stored 0xFFFFFFFF becomes -1, and row 2^32 + 5 comes back as 5.
        rowId = static_cast<int32_t>(reader.Read32());
        groupIndex = static_cast<int32_t>(reader.Read32());
        attrB = reader.Read8();
        flags = reader.Read32();
        longitude = static_cast<int32_t>(reader.Read32());
        latitude = static_cast<int32_t>(reader.Read32());
        attrC = reader.Read32();
        attrD = reader.Read32();
        name = ReadStoredText(reader);
        description = ReadStoredText(reader);
    });
}

int32_t PoiLabel::WriteTo(uint8_t* buffer, int32_t capacity) const
{
    BitWriter writer(buffer, capacity);
    writer.Write32(0);  // place-holder for the blob length
    writer.Write8(headerByte);
    writer.Write32(static_cast<uint32_t>(identifier));
    writer.Write32(static_cast<uint32_t>(f2Value));
    writer.Write32(attrA);
    writer.Write32(static_cast<uint32_t>(rowId));
    writer.Write32(static_cast<uint32_t>(groupIndex));
    writer.Write8(attrB);
    writer.Write32(flags);
    writer.Write32(static_cast<uint32_t>(longitude));
    writer.Write32(static_cast<uint32_t>(latitude));
    writer.Write32(attrC);
    writer.Write32(attrD);
    WriteStoredText(writer, name);
    WriteStoredText(writer, description);
    // The fields before the texts take 46 bytes. Two absent texts add 2, giving 48, but the writer
    // needs one spare byte, so capacity must be 49. Two texts of 254 units give 1068 and need
    // 1069.
    return FinishRecordBlob(writer, buffer, capacity);
}
