#include "xml/xml_byte_buffer.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

bool XmlByteBuffer::Grow(size_t more)
{
    if (more > SIZE_MAX - 1 - length)
        return false;
    size_t needed = length + more + 1;
    if (needed <= capacity)
        return true;
    size_t grown = data == nullptr ? needed : (capacity > SIZE_MAX / 2 ? SIZE_MAX : capacity * 2);
    if (grown < needed)
        grown = needed;
    std::unique_ptr<char[]> block(new (std::nothrow) char[grown]);
    if (block == nullptr)
        return false;
    if (length > 0)
        std::memcpy(block.get(), data.get(), length);
    data = std::move(block);
    capacity = grown;
    return true;
}

bool XmlByteBuffer::Append(const char* bytes, size_t count)
{
    if (!Reserve(count))
        return false;
    if (count > 0)
        std::memcpy(data.get() + length, bytes, count);
    length += count;
    return true;
}
