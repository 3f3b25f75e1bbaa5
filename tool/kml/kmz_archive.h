#ifndef LUMTRA_KML_KMZ_ARCHIVE_H
#define LUMTRA_KML_KMZ_ARCHIVE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "xml/xml_text_source.h"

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

// The same entry inflated as it is read, block by block, for the encode's
// reader. The archive's bytes must outlive the source.
class KmzEntrySource : public XmlTextSource {
public:
    KmzEntrySource();
    ~KmzEntrySource() override;
    KmzEntrySource(const KmzEntrySource&) = delete;
    KmzEntrySource& operator=(const KmzEntrySource&) = delete;

    // Finds and opens the entry: Read when it can be read; NoKml, Unreadable
    // (with *cause) or OutOfMemory as for ReadKmlEntry.
    KmzResult Open(const char* archive, size_t size, std::string* cause);
    // The entry's next bytes; 0 at its end or once it proved damaged.
    size_t Read(char* buffer, size_t capacity) override;
    // After the last Read: the entry was not as its header says (its length,
    // its CRC-32, its deflate data); Damage() is the cause to show.
    bool Damaged() const { return damaged; }
    std::string Damage() const;
    uint64_t DeclaredSize() const { return declared; }

private:
    struct Archive;
    std::unique_ptr<Archive> archive;
    std::string entryName;
    uint64_t declared;
    uint64_t length;
    bool opened;
    bool finished;
    bool damaged;
};

#endif
