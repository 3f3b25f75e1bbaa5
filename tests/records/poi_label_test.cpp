/*
 * Checks the binary record of a PoiLabel, which has two optional texts after its fixed fields.
 * InitNew fills a label from a group index, a name, a description, a longitude and a latitude;
 * WriteTo and ReadFrom then convert it to and from bytes. The name's count is byte 46, and the
 * description's count follows directly after the name, so its offset depends on the name's length.
 * A count of 0 means no text, while an empty text has count 1 for its terminator. Many checks
 * compare against BlobBuilder records or read a written record into a second label.
 */
#include "records/poi_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blob_builder.h"
#include "random_generator.h"

namespace {

// Null and empty both give an empty string here, so tests that must tell them apart compare the
// pointer with nullptr.
std::u16string Text(const char16_t* text)
{
    return text == nullptr ? std::u16string() : std::u16string(text);
}

// The length must not exceed the buffer's size, since the end iterator is formed without a check.
std::vector<uint8_t> Head(const std::vector<uint8_t>& buffer, size_t length)
{
    return std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<long>(length));
}

// The 46 bytes before the text counts of a label the tool makes itself.
BlobBuilder NewLabelFields(int32_t identifier, int32_t groupIndex, int32_t longitude, int32_t latitude)
{
    // Returned unfinished so that the caller can add the two texts, or two zero counts, before
    // Finish. Eleven 32-bit fields and two single bytes make up the 46 bytes, with longitude at
    // byte 30 and latitude at byte 34.
    return BlobBuilder()
        .U32(0)
        .U8(1)
        .U32(static_cast<uint32_t>(identifier))
        .U32(0)           // f2Value
        .U32(0xFFFFFFFF)  // attrA
        .U32(0)           // rowId
        .U32(static_cast<uint32_t>(groupIndex))
        .U8(1)  // attrB
        .U32(8)  // flags
        .U32(static_cast<uint32_t>(longitude))
        .U32(static_cast<uint32_t>(latitude))
        .U32(4096)  // attrC
        .U32(0);    // attrD
}

}  // namespace

TEST(PoiLabel, NewLabelWithoutTextsIsTheFortyEightByteBlob)
{
    SeedRandom(5);
    int32_t expectedIdentifier = NextRandom();
    // Restarts the sequence so that InitNew draws the identifier predicted above.
    SeedRandom(5);
    PoiLabel label;
    // One degree west, one degree north.
    label.InitNew(3, nullptr, nullptr, -8388608, 8388608);
    EXPECT_EQ(label.identifier, expectedIdentifier);

    std::vector<uint8_t> buffer(4096, 0xCC);
    // The 46 bytes and two zero counts make 48, already a multiple of four, so there is no
    // padding.
    ASSERT_EQ(label.WriteTo(buffer.data(), 4096), 48);
    std::vector<uint8_t> expected =
        NewLabelFields(expectedIdentifier, 3, -8388608, 8388608).U8(0).U8(0).Finish();
    EXPECT_EQ(Head(buffer, 48), expected);
    // Longitude -8388608 is 0xFF800000, stored low byte first as 00 00 80 FF in bytes 30 to 33.
    // Latitude 8388608 is 0x00800000 and ends with 00 at byte 37, so swapping the two would show
    // here.
    EXPECT_EQ(buffer[30], 0x00);
    EXPECT_EQ(buffer[32], 0x80);
    EXPECT_EQ(buffer[33], 0xFF);
    EXPECT_EQ(buffer[37], 0x00);
    EXPECT_EQ(buffer[48], 0xCC);
}

TEST(PoiLabel, OneUnitNameAndEmptyDescriptionGiveFiftySixBytes)
{
    PoiLabel label;
    label.InitNew(0, NewText(u"A"), NewText(u""), 0, 0);
    std::vector<uint8_t> buffer(4096, 0xCC);
    ASSERT_EQ(label.WriteTo(buffer.data(), 4096), 56);
    // The name takes count 2, the letter and its terminator, bytes 46 to 50. The empty description
    // takes count 1 and a terminator, bytes 51 to 53. The fields end at 54, and the two padding
    // bytes up to 56 keep the buffer's 0xCC.
    std::vector<uint8_t> tail(buffer.begin() + 46, buffer.begin() + 56);
    EXPECT_EQ(tail, (std::vector<uint8_t>{2, 'A', 0, 0, 0, 1, 0, 0, 0xCC, 0xCC}));
}

TEST(PoiLabel, EmptyAndAbsentTextsStayApart)
{
    struct Case {
        char16_t* name;
        char16_t* description;
    };
    const Case cases[] = {
        {NewText(u""), nullptr},
        {nullptr, NewText(u"")},
        {NewText(u"n"), NewText(u"")},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Presence is noted before InitNew is given the pointers; from then on the test looks only
        // at the two labels.
        bool hasName = c.name != nullptr;
        bool hasDescription = c.description != nullptr;
        PoiLabel label;
        label.InitNew(1, c.name, c.description, 10, 20);
        std::vector<uint8_t> buffer(4096, 0);
        int32_t length = label.WriteTo(buffer.data(), 4096);
        PoiLabel back;
        back.ReadFrom(buffer.data(), length);
        // These pointer checks are what separates an empty text from an absent one; the Text
        // comparisons below cannot.
        EXPECT_EQ(back.name != nullptr, hasName);
        EXPECT_EQ(back.description != nullptr, hasDescription);
        EXPECT_EQ(Text(back.name), Text(label.name));
        EXPECT_EQ(Text(back.description), Text(label.description));
    }
}

TEST(PoiLabel, LongestTextsGiveTenSixtyEightBytesAndLongerOnesAreCut)
{
    const size_t lengths[] = {254, 255, 600};
    for (size_t length : lengths) {
        PoiLabel label;
        label.InitNew(2, NewText(std::u16string(length, u'n')), NewText(std::u16string(length, u'd')), 1, 2);
        std::vector<uint8_t> buffer(4096, 0xCC);
        // Each text takes a count byte and at most 255 units with the terminator, 511 bytes in
        // all: 46 + 2 * 511 = 1068, which needs no padding.
        ASSERT_EQ(label.WriteTo(buffer.data(), 4096), 1068) << length;
        EXPECT_EQ(buffer[46], 255) << length;
        // The name's units run from byte 47 through 556, so the description's count is byte 557.
        EXPECT_EQ(buffer[47 + 2 * 255], 255) << length;

        PoiLabel back;
        back.ReadFrom(buffer.data(), 1068);
        EXPECT_EQ(Text(back.name), std::u16string(254, u'n')) << length;
        EXPECT_EQ(Text(back.description), std::u16string(254, u'd')) << length;
    }

    // A description cut between the halves of a pair loses the whole pair.
    std::u16string description = std::u16string(253, u'd') + u"\xD83D\xDE00";
    PoiLabel label;
    label.InitNew(0, nullptr, NewText(description), 0, 0);
    std::vector<uint8_t> buffer(4096, 0);
    int32_t length = label.WriteTo(buffer.data(), 4096);
    PoiLabel back;
    back.ReadFrom(buffer.data(), length);
    // The description has 255 units. A plain cut at 254 would keep the pair's first half at index
    // 253, so the stored text ends one unit earlier.
    EXPECT_EQ(Text(back.description), std::u16string(253, u'd'));
}

namespace {

std::vector<uint8_t> DistinctLabelBlob(const std::u16string& name, const std::u16string& description)
{
    return BlobBuilder()
        .U32(0)
        .U8(7)            // headerByte
        .U32(0x11121314)  // identifier
        .U32(0xFFFFFFF6)  // f2Value -10
        .U32(0x21222324)  // attrA
        .U32(4242)        // rowId
        .U32(5)           // groupIndex
        .U8(0x31)         // attrB
        .U32(0x12)        // flags
        .U32(0xFF800000)  // longitude -8388608
        .U32(0x00800000)  // latitude 8388608
        .U32(0x41424344)  // attrC
        .U32(0x51525354)  // attrD
        .Text(name)
        .Text(description)
        .Finish(0xEE);
}

}  // namespace

TEST(PoiLabel, ReadThenWriteReproducesEveryField)
{
    // Odd and even unit totals: an even one ends the fields on a word boundary,
    // so the reader's last load falls wholly past the blob.
    const std::u16string descriptions[] = {u"Caf\x00E9 \xD83D\xDE00", u"Caf\x00E9 \xD83D\xDE00!"};
    for (const std::u16string& description : descriptions) {
        std::vector<uint8_t> blob = DistinctLabelBlob(u"Lisboa", description);
        uint8_t* exact = ExactCopy(blob, blob.size());
        PoiLabel label;
        label.ReadFrom(exact, static_cast<int32_t>(blob.size()));
        delete[] exact;

        EXPECT_EQ(label.headerByte, 7);
        EXPECT_EQ(label.identifier, 0x11121314);
        EXPECT_EQ(label.f2Value, -10);
        EXPECT_EQ(label.attrA, 0x21222324u);
        EXPECT_EQ(label.rowId, 4242);
        EXPECT_EQ(label.groupIndex, 5);
        EXPECT_EQ(label.attrB, 0x31);
        EXPECT_EQ(label.flags, 0x12u);
        EXPECT_EQ(label.longitude, -8388608);
        EXPECT_EQ(label.latitude, 8388608);
        EXPECT_EQ(label.attrC, 0x41424344u);
        EXPECT_EQ(label.attrD, 0x51525354u);
        EXPECT_EQ(Text(label.name), u"Lisboa");
        EXPECT_EQ(Text(label.description), description);

        // Filled like DistinctLabelBlob's padding. With the shorter description the fields end at
        // byte 78 and two bytes of fill remain up to 80; with the longer one they end at 80
        // exactly.
        std::vector<uint8_t> buffer(4096, 0xEE);
        ASSERT_EQ(label.WriteTo(buffer.data(), 4096), static_cast<int32_t>(blob.size()));
        EXPECT_EQ(Head(buffer, blob.size()), blob);  // header byte 7 written as held
    }
}

TEST(PoiLabel, ReadingReplacesHeldTexts)
{
    PoiLabel label;
    // Both texts are held at first, so the reads below must replace them and then, with zero
    // counts, reset them to null.
    label.InitNew(0, NewText(u"old name"), NewText(u"old description"), 0, 0);
    std::vector<uint8_t> blob = DistinctLabelBlob(u"new", u"text");
    label.ReadFrom(blob.data(), static_cast<int32_t>(blob.size()));
    EXPECT_EQ(Text(label.name), u"new");
    EXPECT_EQ(Text(label.description), u"text");

    std::vector<uint8_t> textless = NewLabelFields(1, 0, 0, 0).U8(0).U8(0).Finish();
    label.ReadFrom(textless.data(), static_cast<int32_t>(textless.size()));
    EXPECT_EQ(label.name, nullptr);
    EXPECT_EQ(label.description, nullptr);
}

TEST(PoiLabel, TruncatedBlobReadsTheMissingBytesAsZero)
{
    // In this blob the name's count is byte 46 and its six units are bytes 47 to 58; the
    // description's count is byte 59 and its units start at byte 60.
    std::vector<uint8_t> blob = DistinctLabelBlob(u"Porto", u"Ribeira");
    // The array goes on past the length given with bytes that are not zero, so
    // a read past that length would show.
    struct Case {
        int32_t length;
        int32_t longitude;
        uint32_t attrD;
        std::u16string name;
        bool described;
    };
    // At length 51 only bytes 47 to 50 of the name are there, giving P and o. The next unit reads
    // as zero and ends the name, and the description's count, also missing, reads as 0, so there
    // is no description.
    const Case cases[] = {
        {32, 0x0000, 0, u"", false},              // longitude bytes 30, 31 only: 00 00
        {46, -8388608, 0x51525354, u"", false},   // ends before the name count
        {51, -8388608, 0x51525354, u"Po", false}, // in the name's units
        {60, -8388608, 0x51525354, u"Porto", true},
    };
    for (const Case& c : cases) {
        // Cutting the copy first and then growing it puts 0xAB in place of the blob's own later
        // bytes. At length 32, reading on would give longitude an upper half of 0xABAB instead of
        // 0.
        std::vector<uint8_t> backing(blob.begin(), blob.begin() + c.length);
        backing.resize(blob.size() + 8, 0xAB);
        PoiLabel label;
        label.ReadFrom(backing.data(), c.length);
        EXPECT_EQ(label.longitude, c.longitude) << c.length;
        EXPECT_EQ(label.attrD, c.attrD) << c.length;
        EXPECT_EQ(Text(label.name), c.name) << c.length;
        EXPECT_EQ(label.description != nullptr, c.described) << c.length;
        if (c.length == 60) {  // count 8 at byte 59, no unit left
            // The count alone makes the description present, so it is empty rather than null.
            EXPECT_EQ(Text(label.description), u"");
        }
    }
}

TEST(PoiLabel, RecordThatDoesNotFitGivesZeroAndWritesNothingPastCapacity)
{
    PoiLabel label;
    label.InitNew(0, NewText(u"A"), NewText(u""), 0, 0);  // needs 56 bytes, fields end at 54
    // Capacity 30 ends just before longitude. 54 and 55 hold all the fields but not the padding,
    // and are refused because the record's length is the rounded 56.
    const int32_t capacities[] = {4, 30, 54, 55};
    for (int32_t capacity : capacities) {
        std::vector<uint8_t> buffer(4096, 0xCC);
        EXPECT_EQ(label.WriteTo(buffer.data(), capacity), 0) << capacity;
        for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xCC) << capacity << " at " << i;
    }
    // A buffer of exactly the rounded length is enough; no spare byte is needed after it.
    std::vector<uint8_t> buffer(56, 0xCC);
    EXPECT_EQ(label.WriteTo(buffer.data(), 56), 56);
}
