#ifndef LUMTRA_KML_ENCODE_FROM_KML_H
#define LUMTRA_KML_ENCODE_FROM_KML_H

#include <cstddef>

// Command e: igo.kml into the POI tables of igo.db, in one transaction.
// Returns true on success, false on failure (after printing its message).
bool EncodeFromKml();

// The whole command on a file's bytes in memory: text holds size bytes
// followed by a zero byte, and may be changed. Works on the open
// process-wide database; groupList and newLabelList are emptied first and hold
// the new records afterwards. Nothing is written to the database unless the
// whole file could be turned into records. Returns true on success, false on
// failure.
bool EncodeKmlText(char* text, size_t size);
// The same with the text handed to the reader in blocks of blockSize bytes,
// as a file is read (the reader's tests give it tiny blocks).
bool EncodeKmlText(char* text, size_t size, size_t blockSize);

#endif
