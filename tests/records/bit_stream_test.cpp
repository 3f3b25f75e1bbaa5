#include "records/bit_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

// Lends a block to a BlobBuffer for one test without handing it over.
class LentBlock {
public:
    LentBlock(uint8_t* data, int32_t size) { holder.Set(data, size); }
    ~LentBlock() { holder.Release(); }
    const BlobBuffer& Holder() const { return holder; }

private:
    BlobBuffer holder;
};

}  // namespace

TEST(BitWriter, PacksFieldsLeastSignificantBitFirst)
{
    std::vector<uint8_t> buffer(16, 0xAA);
    BitWriter writer(buffer.data(), 16);
    writer.Write32(0);
    writer.Write8(2);
    writer.Write32(4096);
    EXPECT_EQ(writer.BitPosition(), 72u);
    EXPECT_EQ(RoundUp4(static_cast<int32_t>(writer.BitPosition() / 8)), 12);
    EXPECT_FALSE(writer.Overflowed());
    std::vector<uint8_t> expected = Bytes({0, 0, 0, 0, 2, 0x00, 0x10, 0, 0});
    expected.resize(16, 0xAA);  // never written: the buffer's bytes stay
    EXPECT_EQ(buffer, expected);
}

TEST(BitReader, ReadsFieldsAcrossWordBoundaries)
{
    std::vector<uint8_t> block = Bytes({0, 0, 0, 0, 2, 0x00, 0x10, 0, 0, 0, 0, 0});
    LentBlock lent(block.data(), 12);
    BitReader reader(lent.Holder());
    EXPECT_EQ(reader.Read32(), 0u);
    EXPECT_EQ(reader.Read8(), 2u);
    EXPECT_EQ(reader.Read32(), 4096u);  // from bit 8 of word 1 into word 2
}

TEST(BitReader, Read16AtBit24TakesByteThreeAndTheNextWordsByteZero)
{
    std::vector<uint8_t> block = Bytes({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
    LentBlock lent(block.data(), 8);
    BitReader reader(lent.Holder());
    EXPECT_EQ(reader.Read16(), 0x2211u);
    EXPECT_EQ(reader.Read8(), 0x33u);
    EXPECT_EQ(reader.Read16(), 0x5544u);
    EXPECT_EQ(reader.ReadBits(12), 0x766u);
    EXPECT_EQ(reader.ReadBits(12), 0x887u);
}

// Fields of every width at every position, read back through every read
// operation, against the bit numbering itself: stream bit k is bit k % 8 of
// byte k / 8, and bit i of a field starting at p is stream bit p + i.
TEST(BitStream, RandomFieldsMatchTheBitNumberingAndReadBack)
{
    std::mt19937 random(20240601);
    for (int round = 0; round < 200; ++round) {
        struct Field {
            uint32_t value;
            int width;
        };
        std::vector<Field> fields;
        const int widths[] = {8, 16, 32};
        for (int i = 0; i < 40; ++i) {
            int width = random() % 3 == 0 ? widths[random() % 3] : 1 + static_cast<int>(random() % 32);
            uint32_t value = static_cast<uint32_t>(random());
            if (width < 32)
                value &= (uint32_t(1) << width) - 1;
            fields.push_back({value, width});
        }

        std::vector<uint8_t> buffer(200, 0x5A);
        std::vector<uint8_t> expected = buffer;
        BitWriter writer(buffer.data(), static_cast<int32_t>(buffer.size()));
        uint32_t position = 0;
        for (const Field& field : fields) {
            for (int i = 0; i < field.width; ++i, ++position) {
                uint8_t bit = static_cast<uint8_t>(1u << (position % 8));
                if ((field.value >> i) & 1)
                    expected[position / 8] |= bit;
                else
                    expected[position / 8] &= static_cast<uint8_t>(~bit);
            }
            switch (field.width) {
            case 8: writer.Write8(field.value); break;
            case 16: writer.Write16(field.value); break;
            case 32: writer.Write32(field.value); break;
            default: writer.WriteBits(field.value, field.width); break;
            }
        }
        ASSERT_EQ(writer.BitPosition(), position);
        ASSERT_EQ(buffer, expected) << "round " << round;

        LentBlock lent(buffer.data(), static_cast<int32_t>((position + 7) / 8));
        BitReader reader(lent.Holder());
        for (size_t i = 0; i < fields.size(); ++i) {
            uint32_t value;
            switch (fields[i].width) {
            case 8: value = reader.Read8(); break;
            case 16: value = reader.Read16(); break;
            case 32: value = reader.Read32(); break;
            default: value = reader.ReadBits(fields[i].width); break;
            }
            ASSERT_EQ(value, fields[i].value) << "round " << round << ", field " << i;
        }
    }
}

TEST(BitWriter, ReplacesOnlyTheBitsItWrites)
{
    std::vector<uint8_t> buffer(4, 0xFF);
    BitWriter writer(buffer.data(), 4);
    writer.Write8(0);
    EXPECT_EQ(buffer, Bytes({0x00, 0xFF, 0xFF, 0xFF}));

    std::vector<uint8_t> unaligned(4, 0xFF);
    BitWriter second(unaligned.data(), 4);
    second.WriteBits(0, 3);
    second.Write8(0xA5);  // bits 3 to 10
    EXPECT_EQ(unaligned, Bytes({0x28, 0xFD, 0xFF, 0xFF}));
}

TEST(BitWriter, WriteThatDoesNotFitWritesNothingAndStaysOverflowed)
{
    // Capacity 4 inside a larger array: the bytes past it must never change.
    std::vector<uint8_t> buffer(8, 0xEE);
    BitWriter writer(buffer.data(), 4);
    writer.Write16(0x1234);
    writer.Write8(0x56);  // ends at bit 24: byte 3 still follows, so it fits
    EXPECT_FALSE(writer.Overflowed());
    writer.Write8(0x78);  // would fill byte 3, the buffer's last
    EXPECT_TRUE(writer.Overflowed());
    EXPECT_EQ(writer.BitPosition(), 24u);
    writer.WriteBits(1, 1);  // would fit, but the record is already broken
    EXPECT_EQ(writer.BitPosition(), 24u);
    EXPECT_EQ(buffer, Bytes({0x34, 0x12, 0x56, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));

    BitWriter empty(nullptr, 0);
    empty.Write8(1);
    EXPECT_TRUE(empty.Overflowed());
    EXPECT_EQ(empty.BitPosition(), 0u);
}

TEST(RoundUp4, GivesTheNextMultipleOfFour)
{
    const int32_t cases[][2] = {{0, 0}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 8}, {37, 40}, {48, 48}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundUp4(c[0]), c[1]) << c[0];
}

// The bytes after the block's size are set, so a read that looked at them
// would show; under AddressSanitizer the exact-size copy catches it as well.
TEST(BitReader, ReadsMissingBytesAsZeroAndNeverPastTheBlock)
{
    std::vector<uint8_t> backing = Bytes({1, 2, 3, 4, 5, 6});
    backing.resize(16, 0xFF);
    LentBlock lent(backing.data(), 6);
    BitReader reader(lent.Holder());
    EXPECT_EQ(reader.Read32(), 0x04030201u);
    EXPECT_EQ(reader.Read8(), 5u);
    EXPECT_EQ(reader.Read16(), 0x0006u);
    EXPECT_EQ(reader.ReadBits(20), 0u);  // crosses into a word wholly past the end
    EXPECT_EQ(reader.Read32(), 0u);

    uint8_t* exact = new uint8_t[48];
    for (int i = 0; i < 48; ++i)
        exact[i] = static_cast<uint8_t>(i);
    {
        BlobBuffer holder;
        holder.Set(exact, 48);
        BitReader whole(holder);
        for (int i = 0; i < 12; ++i)  // the last read loads word 12, past the end
            EXPECT_EQ(whole.Read32(), uint32_t(4 * i) | uint32_t(4 * i + 1) << 8 |
                                          uint32_t(4 * i + 2) << 16 | uint32_t(4 * i + 3) << 24);
        EXPECT_EQ(whole.Read8(), 0u);
    }  // the holder frees the block it still holds

    BlobBuffer nothing;
    BitReader none(nothing);
    EXPECT_EQ(none.Read32(), 0u);
    EXPECT_EQ(none.Read16(), 0u);
}

TEST(BlobBuffer, ReleaseHandsTheBlockBackAndLeavesItEmpty)
{
    uint8_t* block = new uint8_t[8];
    BlobBuffer holder;
    holder.Set(block, 8);
    EXPECT_EQ(holder.Data(), block);
    EXPECT_EQ(holder.Size(), 8);
    EXPECT_EQ(holder.Release(), block);
    EXPECT_EQ(holder.Data(), nullptr);
    EXPECT_EQ(holder.Size(), 0);
    delete[] block;
}

// The text path reads the units straight from the block; it must give what
// Read16 one by one gives, leave the reader where they would, and read past
// the block's end as zeros, from every alignment.
TEST(BitReader, Read16UnitsEqualsRead16InARow)
{
    std::vector<uint8_t> block(23);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(0x11 * (i + 1));
    for (int32_t size : {0, 1, 7, 8, 22, 23}) {
        for (int lead = 0; lead <= 40; ++lead) {
            for (int32_t count : {1, 2, 5, 9, 14}) {
                LentBlock first(block.data(), size);
                LentBlock second(block.data(), size);
                BitReader expected(first.Holder());
                BitReader reader(second.Holder());
                // lead bits first, in byte steps mostly, some odd.
                for (int done = 0; done < lead;) {
                    int n = lead - done >= 8 ? 8 : lead - done;
                    expected.ReadBits(n);
                    reader.ReadBits(n);
                    done += n;
                }
                std::vector<char16_t> units(static_cast<size_t>(count));
                reader.Read16Units(units.data(), count);
                for (int32_t i = 0; i < count; ++i)
                    ASSERT_EQ(units[static_cast<size_t>(i)], expected.Read16())
                        << "size " << size << " lead " << lead << " unit " << i;
                ASSERT_EQ(reader.Read32(), expected.Read32()) << "size " << size << " lead " << lead;
                ASSERT_EQ(reader.Read8(), expected.Read8());
            }
        }
    }
}

// Byte-aligned fields take a shortcut; it must write and refuse exactly as
// WriteBits does, up to the last byte of the buffer.
TEST(BitWriter, AlignedWritesEqualWriteBits)
{
    for (int32_t capacity : {0, 1, 2, 3, 4, 5, 9}) {
        for (int lead : {0, 3, 8, 16, 24}) {
            std::vector<uint8_t> expected(16, 0xAA);
            std::vector<uint8_t> got(16, 0xAA);
            BitWriter a(expected.data(), capacity);
            BitWriter b(got.data(), capacity);
            if (lead > 0) {
                a.WriteBits(0x5, lead);
                b.WriteBits(0x5, lead);
            }
            a.WriteBits(0x12, 8);
            b.Write8(0x12);
            a.WriteBits(0x3456, 16);
            b.Write16(0x3456);
            a.WriteBits(0x789ABCDE, 32);
            b.Write32(0x789ABCDE);
            EXPECT_EQ(got, expected) << "capacity " << capacity << " lead " << lead;
            EXPECT_EQ(b.BitPosition(), a.BitPosition());
            EXPECT_EQ(b.Overflowed(), a.Overflowed());
        }
    }
}

TEST(BitWriter, Write16UnitsEqualsWrite16InARow)
{
    const char16_t units[6] = {0x0102, 0xA3B4, 0x00FF, 0xFF00, 0x1234, 0xFFFF};
    for (int32_t capacity : {0, 3, 4, 8, 12, 13, 14, 15}) {
        for (int lead : {0, 4, 8, 24}) {
            for (int32_t count : {1, 3, 6}) {
                std::vector<uint8_t> expected(20, 0x5A);
                std::vector<uint8_t> got(20, 0x5A);
                BitWriter a(expected.data(), capacity);
                BitWriter b(got.data(), capacity);
                if (lead > 0) {
                    a.WriteBits(0x9, lead);
                    b.WriteBits(0x9, lead);
                }
                for (int32_t i = 0; i < count; ++i)
                    a.Write16(units[i]);
                b.Write16Units(units, count);
                a.Write8(0x77);
                b.Write8(0x77);
                EXPECT_EQ(got, expected) << "capacity " << capacity << " lead " << lead << " count " << count;
                EXPECT_EQ(b.BitPosition(), a.BitPosition());
                EXPECT_EQ(b.Overflowed(), a.Overflowed());
            }
        }
    }
}
