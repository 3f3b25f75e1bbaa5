#ifndef LUMTRA_KML_KMZ_ARCHIVE_H
#define LUMTRA_KML_KMZ_ARCHIVE_H

#include <cstddef>
#include <string>

// KMZ: the zip archive that map sites and desktop globes save by default,
// holding the KML (and perhaps pictures). Read with minizip on zlib.

// True when bytes begin as a zip archive does: a local file header, or the
// end record of an empty archive.
bool IsZipArchive(const char* bytes, size_t size);

enum class KmzResult {
    Read,
    // The archive holds no entry whose name ends in ".kml".
    NoKml,
    // Damaged, encrypted or compressed by a method zlib has not; *cause says
    // which.
    Unreadable,
    // The entry does not fit in memory.
    OutOfMemory,
};

// The KML of the archive of size bytes: its entry "doc.kml" at the root, else
// its first entry whose name ends in ".kml" (letter case ignored), in a new
// block (new[]) with a zero byte after it, its length in *textSize. On
// Unreadable, *cause is a short text for the message, the entry's name shown
// as names are in messages.
KmzResult ReadKmlEntry(const char* archive, size_t size, char** text, size_t* textSize, std::string* cause);

#endif
