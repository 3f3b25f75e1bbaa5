#ifndef LUMTRA_RECORDS_RECORD_FLAGS_H
#define LUMTRA_RECORDS_RECORD_FLAGS_H

#include <cstdint>

// The bits of the flags word of a POI group or label record that the tool
// reads; every other bit is carried unchanged.

// The record's row is to be deleted when the records are saved.
constexpr uint32_t kDeleteFlag = 4;
// A label with either of these bits set (bit value 2, or the delete bit) is
// left out when the labels are loaded.
constexpr uint32_t kHiddenLabelFlags = 2 | kDeleteFlag;
// The flags word of every record the tool makes.
constexpr uint32_t kNewRecordFlags = 8;

#endif
