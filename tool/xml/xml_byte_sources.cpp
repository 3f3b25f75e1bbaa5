#include "xml/xml_byte_sources.h"

#include <cstring>

MemoryByteSource::MemoryByteSource(const char* bytes, size_t size, size_t block)
    : next(bytes), left(size), maxBlock(block > 0 ? block : 1)
{
}

size_t MemoryByteSource::Read(char* buffer, size_t capacity)
{
    size_t count = left < capacity ? left : capacity;
    if (count > maxBlock)
        count = maxBlock;
    std::memcpy(buffer, next, count);
    next += count;
    left -= count;
    return count;
}

size_t FileByteSource::Read(char* buffer, size_t capacity)
{
    if (failed)
        return 0;
    size_t read = std::fread(buffer, 1, capacity, file);
    if (read == 0 && std::ferror(file))
        failed = true;
    return read;
}

size_t NulCheckedSource::Read(char* buffer, size_t capacity)
{
    if (nulSeen)
        return 0;
    size_t count;
    if (aheadLeft > 0) {
        count = aheadLeft < capacity ? aheadLeft : capacity;
        std::memcpy(buffer, ahead, count);
        ahead += count;
        aheadLeft -= count;
    } else {
        count = rest->Read(buffer, capacity);
    }
    const void* nul = std::memchr(buffer, '\0', count);
    if (nul != nullptr) {
        nulSeen = true;
        count = static_cast<size_t>(static_cast<const char*>(nul) - buffer);
    }
    offset += count;
    return count;
}

void DrainSource(XmlTextSource* source)
{
    char scratch[65536];
    while (source->Read(scratch, sizeof scratch) > 0) {
    }
}
