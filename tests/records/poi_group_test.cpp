/*
 * Checks how a PoiGroup is filled, packed into its binary record and read back. InitNew sets the
 * defaults, a generated identifier and an optional name; WriteTo packs the fields into the
 * caller's buffer and returns the record's length, or 0 when it does not fit; ReadFrom fills a
 * group from such bytes. Expected records are built field by field with BlobBuilder, which fixes
 * the offsets: the name's count is byte 36 and its units start at byte 37. The random generator is
 * shared state, so a test that predicts identifiers seeds it again before InitNew.
 */
#include "records/poi_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blob_builder.h"
#include "random_generator.h"

namespace {

// Maps a null name to an empty string so that it can be compared. Absent and empty names then look
// alike, so a test of that difference has to check the pointer itself.
std::u16string Text(const char16_t* text)
{
    return text == nullptr ? std::u16string() : std::u16string(text);
}

}  // namespace

TEST(PoiGroup, NewGroupWithFiveUnitNameIsTheFiftyTwoByteBlob)
{
    SeedRandom(1234);
    int32_t expectedIdentifier = NextRandom();
    // Seeding again makes InitNew draw the number NextRandom has just returned; otherwise the
    // group would get the second number of the sequence.
    SeedRandom(1234);
    PoiGroup group;
    group.InitNew(NewText(u"Praia"));
    EXPECT_EQ(group.identifier, expectedIdentifier);

    std::vector<uint8_t> buffer(4096, 0xCC);
    // The units start at byte 37, and five of them plus the terminator take 12 bytes. The fields
    // end at 49, which rounds up to 52.
    ASSERT_EQ(group.WriteTo(buffer.data(), 4096), 52);
    std::vector<uint8_t> expected = BlobBuilder()
                                        .U32(0)
                                        .U8(2)
                                        .U32(static_cast<uint32_t>(expectedIdentifier))
                                        .U32(0)           // f2Value
                                        .U32(8)           // flags
                                        .U32(4096)        // attrA
                                        .U32(0xFFFFFFFF)  // attrB
                                        .U32(0)           // rowId
                                        .U32(0)           // attrC
                                        .U8(1)            // attrD
                                        .U16(0)           // attrE
                                        .Text(u"Praia")
                                        .Finish(0xCC);  // fill bytes keep the buffer's content
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 52), expected);
    // The count includes the terminator: 5 + 1.
    EXPECT_EQ(buffer[36], 6);
    for (size_t i = 52; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], 0xCC) << i;
}

TEST(PoiGroup, IdentifiersOfNewGroupsComeFromTheGenerator)
{
    SeedRandom(99);
    std::vector<int32_t> expected;
    // The whole sequence is drawn first and then matched group by group, so InitNew must take
    // exactly one number per group. An extra draw would shift the identifiers that follow.
    for (int i = 0; i < 50; ++i)
        expected.push_back(NextRandom());
    SeedRandom(99);
    for (int i = 0; i < 50; ++i) {
        PoiGroup group;
        group.InitNew(nullptr);
        EXPECT_EQ(group.identifier, expected[i]);
        EXPECT_GE(group.identifier, 0);
        EXPECT_LE(group.identifier, 32767);
    }
}

TEST(PoiGroup, AbsentNameIsWrittenAsFortyBytesWithCountZero)
{
    PoiGroup group;
    group.InitNew(nullptr);
    std::vector<uint8_t> buffer(4096, 0xCC);
    // Without a name the fields end right after the count byte, at 37, which rounds up to 40. Byte
    // 0 then holds that rounded length.
    ASSERT_EQ(group.WriteTo(buffer.data(), 4096), 40);
    EXPECT_EQ(buffer[0], 40);
    EXPECT_EQ(buffer[36], 0);
}

// The count byte holds 255 at most: 254 units and the terminator.
TEST(PoiGroup, LongNamesAreCutTo254UnitsAndKeepTheBlobWellFormed)
{
    struct Case {
        const char* what;
        std::u16string name;
        int storedUnits;
    };
    // The pair's first half lands at index 253, the last one a cut to 254 units keeps, so that
    // half must go too and 253 units remain. The tail is a separate literal because b and c are
    // hex digits and would be read as part of the escape before them.
    std::u16string pairAcrossTheCut = std::u16string(253, u'a') + u"\xD83D\xDE00" + u"bc";
    const Case cases[] = {
        {"254 units", std::u16string(254, u'x'), 254},
        {"255 units", std::u16string(255, u'x'), 254},
        {"1000 units", std::u16string(1000, u'x'), 254},
        {"pair split by the cut", pairAcrossTheCut, 253},
        {"pair ending at the cut", std::u16string(252, u'a') + u"\xD83D\xDE00" + u"b", 254},
    };
    for (const Case& c : cases) {
        PoiGroup group;
        group.InitNew(NewText(c.name));
        std::vector<uint8_t> buffer(4096, 0xCC);
        // The length is the same even when one unit less is stored: 37 + 2 * 255 = 547 and 37 + 2
        // * 254 = 545 both round up to 548.
        ASSERT_EQ(group.WriteTo(buffer.data(), 4096), 548) << c.what;
        EXPECT_EQ(buffer[36], c.storedUnits + 1) << c.what;

        PoiGroup back;
        back.ReadFrom(buffer.data(), 548);
        EXPECT_EQ(Text(back.name), c.name.substr(0, static_cast<size_t>(c.storedUnits))) << c.what;
        size_t terminator = 37 + 2 * static_cast<size_t>(c.storedUnits);
        EXPECT_EQ(buffer[terminator], 0) << c.what;
        EXPECT_EQ(buffer[terminator + 1], 0) << c.what;
    }
}

namespace {

// A group blob whose every field holds its own value; headerByte 1.
std::vector<uint8_t> DistinctGroupBlob(const std::u16string& name)
{
    return BlobBuilder()
        .U32(0)
        .U8(1)
        .U32(0x11121314)  // identifier
        .U32(0xFFFFFF85)  // f2Value -123
        .U32(0x2A)        // flags
        .U32(0x31323334)  // attrA
        .U32(0x41424344)  // attrB
        .U32(777)         // rowId
        .U32(0x51525354)  // attrC
        .U8(0x61)         // attrD
        .U16(0x7172)      // attrE
        .Text(name)
        .Finish(0xEE);
}

}  // namespace

TEST(PoiGroup, ReadThenWriteReproducesEveryFieldButTheHeaderByte)
{
    std::vector<uint8_t> blob = DistinctGroupBlob(u"Mercados \x00E9 \xD83D\xDE00");
    // The copy has no spare bytes, so a memory checker can notice a read past the blob's end.
    uint8_t* exact = ExactCopy(blob, blob.size());
    PoiGroup group;
    group.ReadFrom(exact, static_cast<int32_t>(blob.size()));
    delete[] exact;  // the group keeps no pointer into the caller's blob

    EXPECT_EQ(group.headerByte, 1);
    EXPECT_EQ(group.identifier, 0x11121314);
    EXPECT_EQ(group.f2Value, -123);
    EXPECT_EQ(group.flags, 0x2Au);
    EXPECT_EQ(group.attrA, 0x31323334u);
    EXPECT_EQ(group.attrB, 0x41424344u);
    EXPECT_EQ(group.rowId, 777);
    EXPECT_EQ(group.attrC, 0x51525354u);
    EXPECT_EQ(group.attrD, 0x61);
    EXPECT_EQ(group.attrE, 0x7172);
    EXPECT_EQ(Text(group.name), u"Mercados \x00E9 \xD83D\xDE00");

    // The fill must match the one in DistinctGroupBlob. The 13 name units and the terminator end
    // at byte 65, and padding bytes 65 to 67 keep the buffer's content, so all 68 bytes can be
    // compared.
    std::vector<uint8_t> buffer(4096, 0xEE);
    ASSERT_EQ(group.WriteTo(buffer.data(), 4096), static_cast<int32_t>(blob.size()));
    std::vector<uint8_t> expected = blob;
    expected[4] = 2;  // groups are always written with header byte 2
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<long>(blob.size())),
              expected);
}

TEST(PoiGroup, ReadingReplacesAHeldName)
{
    PoiGroup group;
    group.InitNew(NewText(u"old"));
    std::vector<uint8_t> named = DistinctGroupBlob(u"new");
    group.ReadFrom(named.data(), static_cast<int32_t>(named.size()));
    EXPECT_EQ(Text(group.name), u"new");

    std::vector<uint8_t> unnamed = DistinctGroupBlob(u"");
    unnamed[36] = 0;  // count 0: no name
    group.ReadFrom(unnamed.data(), static_cast<int32_t>(unnamed.size()));
    // Checked on the pointer, since Text would also accept an empty name left in place of the old
    // one.
    EXPECT_EQ(group.name, nullptr);
}

TEST(PoiGroup, StoredNameEndsAtItsFirstZeroOrAfterItsCount)
{
    // The seven zero words stand for identifier to attrC; attrD, attrE and the count follow. The
    // count of 4 covers a, 0, b, 0, yet the name stops at the first zero.
    BlobBuilder early = BlobBuilder().U32(0).U8(2);
    for (int i = 0; i < 7; ++i)
        early.U32(0);
    early.U8(0).U16(0).U8(4).U16(u'a').U16(0).U16(u'b').U16(0);
    std::vector<uint8_t> blob = early.Finish();
    PoiGroup group;
    group.ReadFrom(blob.data(), static_cast<int32_t>(blob.size()));
    EXPECT_EQ(Text(group.name), u"a");

    // Here the count covers only x and y, with no terminator stored. ReadFrom has to end the name
    // itself, because Text reads up to a zero unit.
    BlobBuilder unterminated = BlobBuilder().U32(0).U8(2);
    for (int i = 0; i < 7; ++i)
        unterminated.U32(0);
    unterminated.U8(0).U16(0).U8(2).U16(u'x').U16(u'y');
    blob = unterminated.Finish();
    group.ReadFrom(blob.data(), static_cast<int32_t>(blob.size()));
    EXPECT_EQ(Text(group.name), u"xy");
}

TEST(PoiGroup, TruncatedBlobReadsTheMissingBytesAsZero)
{
    std::vector<uint8_t> blob = DistinctGroupBlob(u"Praias");
    struct Case {
        size_t length;
        uint32_t flags;
        int32_t rowId;
        uint16_t attrE;
        bool named;
        std::u16string name;
    };
    const Case cases[] = {
        {15, 0x2A, 0, 0, false, u""},          // flags half there (2A 00), the rest missing
        {36, 0x2A, 777, 0x7172, false, u""},   // ends before the count byte
        {41, 0x2A, 777, 0x7172, true, u"Pr"},  // the count says 7 units, 2 are there
        {37, 0x2A, 777, 0x7172, true, u""},    // count there, no unit
    };
    for (const Case& c : cases) {
        uint8_t* exact = ExactCopy(blob, c.length);
        PoiGroup group;
        // A name is held beforehand to show that a short blob replaces it as well: at lengths 15
        // and 36 the missing count reads as 0, and the name must become null.
        group.InitNew(NewText(u"held"));
        group.ReadFrom(exact, static_cast<int32_t>(c.length));
        delete[] exact;
        EXPECT_EQ(group.identifier, 0x11121314) << c.length;
        EXPECT_EQ(group.flags, c.flags) << c.length;
        EXPECT_EQ(group.rowId, c.rowId) << c.length;
        EXPECT_EQ(group.attrE, c.attrE) << c.length;
        EXPECT_EQ(group.name != nullptr, c.named) << c.length;
        EXPECT_EQ(Text(group.name), c.name) << c.length;
    }
    PoiGroup empty;
    // A null pointer with length 0 is valid input and reads as a blob with all its bytes missing.
    empty.ReadFrom(nullptr, 0);
    EXPECT_EQ(empty.identifier, 0);
    EXPECT_EQ(empty.name, nullptr);
}

TEST(PoiGroup, RecordThatDoesNotFitGivesZeroAndWritesNothingPastCapacity)
{
    PoiGroup group;
    group.InitNew(NewText(u"Praia"));  // needs 52 bytes
    // The fields end at byte 49, so 49, 50 and 51 have room for all of them but not for the
    // padding: the rounded length of 52 decides. Capacity 40 ends inside the name.
    const int32_t capacities[] = {0, 3, 40, 49, 50, 51};
    for (int32_t capacity : capacities) {
        std::vector<uint8_t> buffer(4096, 0xCC);
        EXPECT_EQ(group.WriteTo(buffer.data(), capacity), 0) << capacity;
        for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xCC) << capacity << " at " << i;
        if (capacity >= 4) {
            // The first word must be zero after a refusal, so no length is left there. The 0xCC
            // fill shows that it was really written; capacities 0 and 3 cannot hold the whole
            // word.
            EXPECT_EQ(buffer[0] | buffer[1] | buffer[2] | buffer[3], 0) << capacity;
        }
    }
    std::vector<uint8_t> buffer(52, 0xCC);
    EXPECT_EQ(group.WriteTo(buffer.data(), 52), 52);
}
