/*
 * Converts a group record between its fields in memory and its packed blob. ReadFrom and WriteTo
 * step through the same fields in the same order and widths, so a change to one needs the matching
 * change in the other. InitNew fills a record that has no blob yet, ready for WriteTo.
 */
#include "records/poi_group.h"

#include "random_generator.h"
#include "records/bit_stream.h"
#include "records/poi_text.h"
#include "records/record_blob.h"
#include "records/record_flags.h"

namespace {
// Groups are always stored with this byte after the length word, whatever the
// blob they were read from held.
const uint8_t kGroupHeaderByte = 2;
}  // namespace

PoiGroup::PoiGroup() = default;

PoiGroup::~PoiGroup()
{
    delete[] name;
}

void PoiGroup::InitNew(char16_t* newName)
{
    // Each call takes one value from the shared generator, so the order in which records are made
    // decides their identifiers.
    identifier = NextRandom();
    headerByte = kGroupHeaderByte;
    attrD = 1;
    flags = kNewRecordFlags;
    attrB = 0xFFFFFFFFu;
    rowId = 0;
    attrC = 0;
    f2Value = 0;
    attrA = 4096;
    attrE = 0;
    if (name != newName)
        delete[] name;
    name = newName;
}

void PoiGroup::ReadFrom(const uint8_t* blob, int32_t length)
{
    delete[] name;
    name = nullptr;

    ReadRecordBlob(blob, length, [this](BitReader& reader) {
        headerByte = reader.Read8();
        identifier = static_cast<int32_t>(reader.Read32());
        f2Value = static_cast<int32_t>(reader.Read32());
        flags = reader.Read32();
        attrA = reader.Read32();
        attrB = reader.Read32();
        // AddGroup replaces this with the real ROWID: row 4294967301 is stored as 5 and would come
        // back as 5.
        rowId = static_cast<int32_t>(reader.Read32());
        attrC = reader.Read32();
        attrD = reader.Read8();
        attrE = reader.Read16();
        name = ReadStoredText(reader);
    });
}

int32_t PoiGroup::WriteTo(uint8_t* buffer, int32_t capacity) const
{
    BitWriter writer(buffer, capacity);
    writer.Write32(0);  // place-holder for the blob length
    writer.Write8(kGroupHeaderByte);
    writer.Write32(static_cast<uint32_t>(identifier));
    writer.Write32(static_cast<uint32_t>(f2Value));
    writer.Write32(flags);
    writer.Write32(attrA);
    writer.Write32(attrB);
    writer.Write32(static_cast<uint32_t>(rowId));
    writer.Write32(attrC);
    writer.Write8(attrD);
    writer.Write16(attrE);
    // A null name takes one zero byte; "AB" takes seven, the count 3 and then three 16-bit units,
    // the last one zero.
    WriteStoredText(writer, name);
    return FinishRecordBlob(writer, buffer, capacity);
}
