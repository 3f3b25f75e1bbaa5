#ifndef LUMTRA_RECORDS_RECORD_BLOB_H
#define LUMTRA_RECORDS_RECORD_BLOB_H

#include <cstdint>

#include "records/bit_stream.h"

// Reads a record's fields from a blob the caller keeps: readFields gets a
// BitReader that stands after the blob's length word, which is skipped since
// the length given counts. Bytes missing from a short blob read as zero.
template <typename ReadFields>
void ReadRecordBlob(const uint8_t* blob, int32_t length, ReadFields readFields)
{
    // The holder only lends the caller's blob to the reader; it never writes
    // to it and gives it back before it goes.
    BlobBuffer holder;
    holder.Set(const_cast<uint8_t*>(blob), length);
    {
        BitReader reader(holder);
        reader.Read32();
        readFields(reader);
    }
    holder.Release();
}

// Ends a record written with writer into buffer: the written length rounded up
// to a multiple of 4 goes into bytes 0 to 3 (little-endian) and is returned.
// A record that did not fit (the writer overflowed, or the padded length would
// reach past capacity) gives 0, and its length word is left as the record
// writer's place-holder 0.
int32_t FinishRecordBlob(const BitWriter& writer, uint8_t* buffer, int32_t capacity);

#endif
