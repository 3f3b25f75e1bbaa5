#ifndef LUMTRA_RECORDS_LITTLE_ENDIAN_H
#define LUMTRA_RECORDS_LITTLE_ENDIAN_H

#include <cstdint>

// The 32-bit value whose little-endian form starts at bytes: the byte order
// of every multi-byte field in the database's blobs, whatever the machine's.
// Compilers make one load of it on little-endian machines.
inline uint32_t LoadLittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

#endif
