#ifndef LUMTRA_TESTS_SUPPORT_BLOB_BUILDER_H
#define LUMTRA_TESTS_SUPPORT_BLOB_BUILDER_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds record blobs byte by byte, the way the table layouts describe them.
class BlobBuilder {
public:
    BlobBuilder& U8(uint32_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    BlobBuilder& U16(uint32_t value) { return U8(value).U8(value >> 8); }
    BlobBuilder& U32(uint32_t value) { return U16(value).U16(value >> 16); }
    // Count byte (terminator included), the units, then the zero unit.
    BlobBuilder& Text(const std::u16string& text)
    {
        U8(static_cast<uint32_t>(text.size() + 1));
        for (char16_t unit : text)
            U16(unit);
        return U16(0);
    }
    // The same for a text that may be absent: a null one is the count 0 alone.
    BlobBuilder& Text(const char16_t* text) { return text == nullptr ? U8(0) : Text(std::u16string(text)); }
    // Pads to a multiple of 4 with fill and stores the length in bytes 0 to 3.
    std::vector<uint8_t> Finish(uint8_t fill = 0)
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(fill);
        uint32_t length = static_cast<uint32_t>(bytes.size());
        for (int k = 0; k < 4; ++k)
            bytes[k] = static_cast<uint8_t>(length >> (8 * k));
        return bytes;
    }

    std::vector<uint8_t> bytes;
};

// The bytes of a finished blob as the database layer takes them.
inline std::string BlobText(const std::vector<uint8_t>& blob) { return std::string(blob.begin(), blob.end()); }

// A new[] copy of text, as the records own their texts.
inline char16_t* NewText(const std::u16string& text)
{
    char16_t* copy = new char16_t[text.size() + 1];
    std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
    copy[text.size()] = 0;
    return copy;
}

// An exact-size heap copy of the first length bytes, so that a read past its
// end shows under AddressSanitizer.
inline uint8_t* ExactCopy(const std::vector<uint8_t>& bytes, size_t length)
{
    uint8_t* copy = new uint8_t[length];
    std::memcpy(copy, bytes.data(), length);
    return copy;
}

#endif
