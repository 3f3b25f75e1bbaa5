#include "records/bit_stream.h"

#include "records/little_endian.h"

BlobBuffer::BlobBuffer() : data(nullptr), size(0) {}

BlobBuffer::~BlobBuffer()
{
    delete[] data;
}

void BlobBuffer::Set(uint8_t* newData, int32_t newSize)
{
    if (data != newData)
        delete[] data;
    data = newData;
    size = newSize > 0 ? newSize : 0;
}

uint8_t* BlobBuffer::Release()
{
    uint8_t* block = data;
    data = nullptr;
    size = 0;
    return block;
}

BitReader::BitReader(const BlobBuffer& newSource)
    : source(newSource), wordIndex(0), bitPosition(0), currentWord(WordAt(0))
{
}

uint32_t BitReader::WordAt(int32_t index) const
{
    const uint8_t* data = source.Data();
    int64_t size = source.Size();
    int64_t offset = static_cast<int64_t>(index) * 4;
    if (data == nullptr || offset >= size)
        return 0;
    if (size - offset >= 4)
        return LoadLittleEndian32(data + offset);
    // A record's last word may reach past its blob: those bytes are not ours
    // to read and count as zero.
    uint32_t word = 0;
    for (int k = 0; k < 4 && offset + k < size; ++k)
        word |= static_cast<uint32_t>(data[offset + k]) << (8 * k);
    return word;
}

void BitReader::LoadNextWord()
{
    ++wordIndex;
    currentWord = WordAt(wordIndex);
    bitPosition = 0;
}

uint32_t BitReader::ReadBits(int n)
{
    if (n < 1 || n > 32)
        return 0;
    int available = 32 - bitPosition;
    if (n <= available) {
        uint32_t value =
            n == 32 ? currentWord : (currentWord >> bitPosition) & ((uint32_t(1) << n) - 1);
        bitPosition = static_cast<uint8_t>(bitPosition + n);
        if (bitPosition == 32)
            LoadNextWord();
        return value;
    }
    // The field crosses into the next word: its low bits are the rest of this
    // word, its high bits the start of the next. Here 1 <= available <= 31.
    uint32_t low = currentWord >> bitPosition;
    int highBits = n - available;
    LoadNextWord();
    uint32_t high = currentWord & ((uint32_t(1) << highBits) - 1);
    bitPosition = static_cast<uint8_t>(highBits);
    return low | (high << available);
}

void BitReader::Read16Units(char16_t* out, int32_t count)
{
    if (count <= 0)
        return;
    if (bitPosition % 8 != 0) {
        for (int32_t i = 0; i < count; ++i)
            out[i] = static_cast<char16_t>(Read16());
        return;
    }
    const uint8_t* data = source.Data();
    int64_t size = data != nullptr ? source.Size() : 0;
    int64_t byte = static_cast<int64_t>(wordIndex) * 4 + bitPosition / 8;
    for (int32_t i = 0; i < count; ++i, byte += 2) {
        uint32_t low = byte < size ? data[byte] : 0;
        uint32_t high = byte + 1 < size ? data[byte + 1] : 0;
        out[i] = static_cast<char16_t>(low | high << 8);
    }
    // Where count Read16 would have left the reader: the word holding the
    // next bit, loaded.
    wordIndex = static_cast<int32_t>(byte / 4);
    bitPosition = static_cast<uint8_t>(byte % 4 * 8);
    currentWord = WordAt(wordIndex);
}

BitWriter::BitWriter(uint8_t* newBuffer, int32_t newCapacity)
    : buffer(newBuffer), capacity(newCapacity), bitPosition(0), overflowed(false)
{
}

void BitWriter::WriteBits(uint32_t value, int n)
{
    if (n < 1 || n > 32 || overflowed)
        return;
    // The bit just after the field must still lie inside the buffer.
    uint64_t end = static_cast<uint64_t>(bitPosition) + static_cast<uint64_t>(n);
    if (buffer == nullptr || capacity <= 0 || end / 8 >= static_cast<uint64_t>(capacity)) {
        overflowed = true;
        return;
    }
    // Only the field's own bits change: the bits around it keep whatever the
    // buffer held, since callers need not clear their buffers.
    while (n > 0) {
        uint32_t byteIndex = bitPosition / 8;
        int offset = static_cast<int>(bitPosition % 8);
        int take = 8 - offset < n ? 8 - offset : n;
        uint32_t fieldMask = (uint32_t(1) << take) - 1;
        uint8_t mask = static_cast<uint8_t>(fieldMask << offset);
        uint8_t bits = static_cast<uint8_t>((value & fieldMask) << offset);
        buffer[byteIndex] = static_cast<uint8_t>((buffer[byteIndex] & ~mask) | bits);
        value >>= take;
        bitPosition += static_cast<uint32_t>(take);
        n -= take;
    }
}

void BitWriter::Write16Units(const char16_t* units, int32_t count)
{
    if (count <= 0)
        return;
    uint32_t at = bitPosition / 8;
    // All of them fit when the last one does; otherwise one by one, so that
    // the writer overflows at the same unit as Write16 would.
    if ((bitPosition & 7) != 0 || overflowed || buffer == nullptr ||
        static_cast<int64_t>(at) + 2 * static_cast<int64_t>(count) >= static_cast<int64_t>(capacity)) {
        for (int32_t i = 0; i < count; ++i)
            Write16(units[i]);
        return;
    }
    uint8_t* out = buffer + at;
    for (int32_t i = 0; i < count; ++i) {
        out[2 * i] = static_cast<uint8_t>(units[i]);
        out[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
    bitPosition += static_cast<uint32_t>(16 * count);
}

int32_t RoundUp4(int32_t n)
{
    int32_t m = n & ~3;
    return m != n ? m + 4 : m;
}
