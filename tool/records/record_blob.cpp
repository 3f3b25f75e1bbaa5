#include "records/record_blob.h"

#include "records/bit_stream.h"

int32_t FinishRecordBlob(const BitWriter& writer, uint8_t* buffer, int32_t capacity)
{
    if (writer.Overflowed())
        return 0;
    int32_t length = RoundUp4(static_cast<int32_t>(writer.BitPosition() / 8));
    // The fill bytes up to the padded length are never written, but whoever
    // stores the blob reads them: they too must lie inside the buffer.
    if (length < 4 || length > capacity)
        return 0;
    uint32_t word = static_cast<uint32_t>(length);
    for (int k = 0; k < 4; ++k)
        buffer[k] = static_cast<uint8_t>(word >> (8 * k));
    return length;
}
