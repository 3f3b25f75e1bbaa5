#ifndef LUMTRA_RECORDS_RECORD_BLOB_H
#define LUMTRA_RECORDS_RECORD_BLOB_H

#include <cstdint>

class BitWriter;

// Ends a record written with writer into buffer: the written length rounded up
// to a multiple of 4 goes into bytes 0 to 3 (little-endian) and is returned.
// A record that did not fit (the writer overflowed, or the padded length would
// reach past capacity) gives 0, and its length word is left as the record
// writer's place-holder 0.
int32_t FinishRecordBlob(const BitWriter& writer, uint8_t* buffer, int32_t capacity);

#endif
