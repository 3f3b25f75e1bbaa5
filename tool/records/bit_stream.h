#ifndef LUMTRA_RECORDS_BIT_STREAM_H
#define LUMTRA_RECORDS_BIT_STREAM_H

#include <cstdint>

// Bit streams of the POI records: fields of 1 to 32 bits, least significant bit
// first, in a byte block read as little-endian 32-bit words. Bit k of the stream
// is bit k % 8 of byte k / 8.

// Holder of one byte block. Frees a block it still holds when destroyed
// (delete[]); Release hands the block back and leaves the holder empty.
class BlobBuffer {
public:
    BlobBuffer();
    virtual ~BlobBuffer();
    BlobBuffer(const BlobBuffer&) = delete;
    BlobBuffer& operator=(const BlobBuffer&) = delete;

    // Takes the block over; a different block held before is freed. A
    // negative size counts as 0.
    void Set(uint8_t* data, int32_t size);
    uint8_t* Release();
    const uint8_t* Data() const { return data; }
    int32_t Size() const { return size; }

private:
    uint8_t* data;
    int32_t size;
};

// Reads fields from the block of a BlobBuffer, which must outlive the reader.
// No byte at or past the block's size is ever read: missing bytes read as zero.
// The next word is loaded as soon as the current one is used up.
class BitReader {
public:
    explicit BitReader(const BlobBuffer& source);

    // 1 <= n <= 32; any other n reads nothing and gives 0.
    uint32_t ReadBits(int n);
    // The byte-aligned fields of the POI records mostly lie inside the current
    // word; those reads are inline, since a decode reads millions of them.
    uint8_t Read8()
    {
        if (bitPosition < 24) {
            uint8_t value = static_cast<uint8_t>(currentWord >> bitPosition);
            bitPosition = static_cast<uint8_t>(bitPosition + 8);
            return value;
        }
        return static_cast<uint8_t>(ReadBits(8));
    }
    uint16_t Read16()
    {
        if (bitPosition < 16) {
            uint16_t value = static_cast<uint16_t>(currentWord >> bitPosition);
            bitPosition = static_cast<uint8_t>(bitPosition + 16);
            return value;
        }
        return static_cast<uint16_t>(ReadBits(16));
    }
    uint32_t Read32()
    {
        if (bitPosition == 0) {
            uint32_t value = currentWord;
            LoadNextWord();
            return value;
        }
        return ReadBits(32);
    }

    // count Read16 in a row into out: the same values and the same position
    // afterwards, with the bytes taken straight from the block when the
    // reader stands on a byte boundary (every text of the POI records does).
    void Read16Units(char16_t* out, int32_t count);

private:
    void LoadNextWord();
    uint32_t WordAt(int32_t index) const;

    const BlobBuffer& source;
    int32_t wordIndex;
    uint8_t bitPosition;
    uint32_t currentWord;
};

// Packs fields into a caller's buffer, which it never frees or reallocates.
// A write fits while the bit just after it lies inside the buffer; a write that
// does not fit writes nothing, and the writer stays overflowed from then on:
// later writes write nothing either, and BitPosition stays where the last
// write that fitted left it.
class BitWriter {
public:
    BitWriter(uint8_t* buffer, int32_t capacity);

    // 1 <= n <= 32; any other n writes nothing.
    void WriteBits(uint32_t value, int n);
    // Every field of the POI records starts on a byte boundary: such writes
    // store their bytes directly, inline, and give what WriteBits gives.
    void Write8(uint32_t value) { WriteBytes(value, 1); }
    void Write16(uint32_t value) { WriteBytes(value, 2); }
    void Write32(uint32_t value) { WriteBytes(value, 4); }
    // count Write16 in a row: the same bytes, position and overflow.
    void Write16Units(const char16_t* units, int32_t count);
    uint32_t BitPosition() const { return bitPosition; }
    bool Overflowed() const { return overflowed; }

private:
    void WriteBytes(uint32_t value, int bytes)
    {
        uint32_t at = bitPosition / 8;
        // The same fit rule as WriteBits: the bit after the field lies inside.
        if ((bitPosition & 7) != 0 || overflowed || buffer == nullptr ||
            static_cast<int64_t>(at) + bytes >= static_cast<int64_t>(capacity)) {
            WriteBits(value, 8 * bytes);
            return;
        }
        for (int k = 0; k < bytes; ++k)
            buffer[at + k] = static_cast<uint8_t>(value >> (8 * k));
        bitPosition += static_cast<uint32_t>(8 * bytes);
    }

    uint8_t* buffer;
    int32_t capacity;
    uint32_t bitPosition;
    bool overflowed;
};

// The smallest multiple of 4 not below n (n >= 0).
int32_t RoundUp4(int32_t n);

#endif
