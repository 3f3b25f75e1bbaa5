#include "kml/encode_from_kml.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "database_error.h"
#include "platform/file_names.h"
#include "platform/interruption.h"
#include "platform/regular_file.h"
#include "kml/kml_walk.h"
#include "kml/kmz_archive.h"
#include "messages.h"
#include "poi_tables/serialize_records.h"
#include "process_objects.h"
#include "text/printable.h"
#include "xml/xml_byte_sources.h"
#include "xml/xml_encoding.h"
#include "xml/xml_entities.h"
#include "xml/xml_parser.h"

namespace {

// Names and descriptions may hold inline XHTML (a "<b>", a "<br/>"), which
// belongs to their text.
const char* const kTextElements[] = {"name", "description", nullptr};

// The whole file, a regular one, in one read into a new buffer with a zero
// byte after it. shown: the file's name in messages. Prints the failure and
// returns false.
bool ReadWholeFile(FILE* file, const char* shown, std::unique_ptr<char[]>* text, size_t* size)
{
    if (std::fseek(file, 0, SEEK_END) != 0) {
        std::printf(KmlReadFailedMessage, shown);
        return false;
    }
    long end = std::ftell(file);
    if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::printf(KmlReadFailedMessage, shown);
        return false;
    }
    size_t length = static_cast<size_t>(end);
    std::unique_ptr<char[]> buffer(length < SIZE_MAX ? new (std::nothrow) char[length + 1] : nullptr);
    if (buffer == nullptr) {
        std::printf(KmlOutOfMemoryMessage, shown);
        return false;
    }
    if (std::fread(buffer.get(), 1, length, file) != length) {
        std::printf(KmlReadFailedMessage, shown);
        return false;
    }
    buffer[length] = '\0';
    *text = std::move(buffer);
    *size = length;
    return true;
}

// The encoding's name as declared, at most this many bytes of it shown.
const size_t kShownEncodingBytes = 64;

// The file is read in blocks of this size; only the markup or text piece
// being read, and the labels made, stay in memory.
const size_t kKmlBlockBytes = 1 << 20;

// Bytes read ahead to find the encoding, grown block by block.
struct ReadAhead {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
};

// Appends up to blockSize bytes of source to ahead. False when memory ran
// out; *ended when the source gave none.
bool ReadBlockInto(XmlTextSource* source, size_t blockSize, ReadAhead* ahead, bool* ended)
{
    std::unique_ptr<char[]> larger(new (std::nothrow) char[ahead->size + blockSize + 1]);
    if (larger == nullptr)
        return false;
    if (ahead->size > 0)
        std::memcpy(larger.get(), ahead->bytes.get(), ahead->size);
    ahead->bytes = std::move(larger);
    size_t read = source->Read(ahead->bytes.get() + ahead->size, blockSize);
    ahead->size += read;
    ahead->bytes[ahead->size] = '\0';
    *ended = read == 0;
    return true;
}

// The start of the text, as far as finding its encoding reads: the
// byte-order mark, and a declaration up to its first ">". False when memory
// ran out.
bool ReadStart(XmlTextSource* source, size_t blockSize, ReadAhead* ahead)
{
    bool ended = false;
    while (!ended && (ahead->size < 64 || std::memchr(ahead->bytes.get(), '>', ahead->size) == nullptr)) {
        if (!ReadBlockInto(source, blockSize, ahead, &ended))
            return false;
    }
    return true;
}

// A fault of the source the text was read from, which comes before every
// other message, as when the whole file was read before anything else.
class SourceFault {
public:
    virtual ~SourceFault() = default;
    // Prints the fault and returns true when there was one.
    virtual bool Reported() const = 0;
};

class FileFault : public SourceFault {
public:
    FileFault(const FileByteSource* source, const char* shownName) : file(source), shown(shownName) {}
    bool Reported() const override
    {
        if (!file->Failed())
            return false;
        std::printf(KmlReadFailedMessage, shown);
        return true;
    }

private:
    const FileByteSource* file;
    const char* shown;
};

// An archive's entry that proved damaged as it was inflated.
class EntryFault : public SourceFault {
public:
    EntryFault(const KmzEntrySource* source, const char* shownName) : entry(source), shown(shownName) {}
    bool Reported() const override
    {
        if (!entry->Damaged())
            return false;
        std::printf(KmzUnreadableMessage, shown, entry->Damage().c_str());
        return true;
    }

private:
    const KmzEntrySource* entry;
    const char* shown;
};

// What stops the encode before the text is read, in the order the reading
// meets it. True when it may go on.
bool ReadWell(const SourceFault* fault, bool outOfMemory, const char* shown)
{
    if (fault != nullptr && fault->Reported())
        return false;
    if (outOfMemory) {
        std::printf(KmlOutOfMemoryMessage, shown);
        return false;
    }
    if (Interrupted())
        return false;
    return true;
}

// A whole text in UTF-8 into the walk: the document type's entities, when it
// declares any, are expanded into a text of their own, which is read
// instead. The reader's message, or null when the text was read whole.
const char* ParseWholeText(char* text, KmlWalk* walk)
{
    std::unique_ptr<char[]> expanded;
    switch (ExpandInternalEntities(text, &expanded)) {
    case XmlEntityExpansion::None: break;
    case XmlEntityExpansion::Expanded: text = expanded.get(); break;
    case XmlEntityExpansion::TooLarge: return "entity expansion too large";
    case XmlEntityExpansion::OutOfMemory: return "Out of memory";
    }
    XmlParser parser(text, kTextElements, walk);
    return parser.ParseDocument() ? nullptr : parser.Error();
}

// After the reader's pass: its message, or the walk's lines and the tables
// written.
bool FinishEncode(const char* parseError, KmlWalk* walk)
{
    if (Interrupted())
        return false;
    if (parseError != nullptr) {
        std::printf(ParserErrorMessage, parseError);
        return false;
    }
    if (!walk->Finish())
        return false;
    DbResult written = WritePoiTables();
    if (written.Ok())
        return true;
    // An interruption is reported by the command line.
    if (!Interrupted())
        ReportDatabaseError(written, DatabaseNotChanged);
    return false;
}

// The text ends at once when the command is interrupted: each block read
// is a check, so that even a file of one long text stops soon.
class InterruptibleSource : public XmlTextSource {
public:
    explicit InterruptibleSource(XmlTextSource* source) : text(source) {}
    size_t Read(char* buffer, size_t capacity) override { return Interrupted() ? 0 : text->Read(buffer, capacity); }

private:
    XmlTextSource* text;
};

// The reading itself, from text (the file's bytes checked for NUL, or
// converted to UTF-8), which raw feeds.
template <typename CheckedText>
bool EncodeStreamed(CheckedText* text, XmlTextSource* raw, const SourceFault* file, const char* shown,
                    size_t blockSize)
{
    KmlWalk walk;
    InterruptibleSource blocks(text);
    XmlParser parser(&blocks, blockSize, kTextElements, &walk);
    parser.StopAtDoctype();
    const char* parseError = nullptr;
    if (!parser.ParseDocument()) {
        parseError = parser.Error();
        if (parser.StoppedAtDoctype()) {
            // The entities it declares are expanded over the whole text
            // after it, which is read whole.
            size_t restSize = 0;
            std::unique_ptr<char[]> rest = parser.TakeRest(&restSize);
            DrainSource(raw);
            if (!ReadWell(file, rest == nullptr, shown))
                return false;
            if (text->NulSeen()) {
                std::printf(NulByteMessage, text->NulOffset());
                return false;
            }
            return FinishEncode(ParseWholeText(rest.get(), &walk), &walk);
        }
    }
    // The whole file is checked for NUL whatever the reader made of it.
    // A NUL ends the checked bytes; the source is read to its end all the
    // same, so that its own faults come first. An interruption does not
    // wait for the rest.
    if (!Interrupted()) {
        DrainSource(text);
        DrainSource(raw);
    }
    if (!ReadWell(file, parser.WindowOutOfMemory(), shown))
        return false;
    if (text->NulSeen()) {
        std::printf(NulByteMessage, text->NulOffset());
        return false;
    }
    return FinishEncode(parseError, &walk);
}

// The whole command from the file's bytes, read in blocks of blockSize.
// file: what reports the source's fault, null for a text in memory; shown:
// the file's name in messages.
bool EncodeKmlBytes(XmlTextSource* raw, const SourceFault* file, const char* shown, size_t blockSize)
{
    // Group indexes are positions in groupList, so both lists start empty.
    newLabelList.Clear();
    groupList.Clear();

    ReadAhead ahead;
    bool started = ReadStart(raw, blockSize, &ahead);
    if (!started) {
        ReadWell(file, true, shown);
        return false;
    }
    XmlEncodingFound found = FindXmlEncoding(ahead.bytes.get(), ahead.size);
    if (found.encoding == XmlEncoding::Unsupported) {
        char name[kShownEncodingBytes + 1];
        size_t length = found.nameLength < kShownEncodingBytes ? found.nameLength : kShownEncodingBytes;
        std::memcpy(name, found.name, length);
        name[length] = '\0';
        // The whole file is read first, as for every other message.
        DrainSource(raw);
        if (!ReadWell(file, false, shown))
            return false;
        std::printf(UnsupportedEncodingMessage, Printable(name).Text());
        return false;
    }
    // Other encodings are converted to UTF-8 as they are read.
    if (found.encoding == XmlEncoding::AsWritten) {
        NulCheckedSource text(ahead.bytes.get(), ahead.size, raw);
        return EncodeStreamed(&text, raw, file, shown, blockSize);
    }
    XmlDecodingSource text(found, ahead.bytes.get(), ahead.size, raw);
    return EncodeStreamed(&text, raw, file, shown, blockSize);
}

}  // namespace

bool EncodeKmlText(char* text, size_t size)
{
    return EncodeKmlText(text, size, kKmlBlockBytes);
}

bool EncodeKmlText(char* text, size_t size, size_t blockSize)
{
    MemoryByteSource source(text, size, blockSize);
    return EncodeKmlBytes(&source, nullptr, kKmlFile, blockSize);
}

bool EncodeFromKml()
{
    // Without an igo.kml, an igo.kmz: what map sites save by default.
    const char* shown = kKmlFile;
    std::string fileName = ResolveFileName(kKmlFile);
    FILE* file = nullptr;
    OpenResult opened = OpenRegularFile(fileName, &file);
    bool kmz = false;
    if (opened == OpenResult::Missing) {
        std::string archiveName = ResolveFileName(kKmzFile);
        OpenResult archive = OpenRegularFile(archiveName, &file);
        if (archive != OpenResult::Missing) {
            opened = archive;
            shown = kKmzFile;
            kmz = true;
        }
    }
    switch (opened) {
    case OpenResult::Opened: break;
    case OpenResult::Missing: std::printf(KmlOpenFailedMessage); return false;
    case OpenResult::NotAFile: std::printf(KmlReadFailedMessage, shown); return false;
    }
    // A zip archive is read whole and its KML entry inflated; any other
    // file is read in blocks.
    char magic[4] = {};
    size_t magicSize = std::fread(magic, 1, sizeof magic, file);
    bool zip = IsZipArchive(magic, magicSize);
    if (!kmz && !zip) {
        bool rewound = std::fseek(file, 0, SEEK_SET) == 0;
        FileByteSource source(file);
        FileFault fault(&source, shown);
        bool result = rewound && EncodeKmlBytes(&source, &fault, shown, kKmlBlockBytes);
        if (!rewound)
            std::printf(KmlReadFailedMessage, shown);
        std::fclose(file);
        return result;
    }
    // The archive is read whole (its directory is at its end); its KML entry
    // is inflated block by block as the reader reads it.
    std::unique_ptr<char[]> archive;
    size_t size = 0;
    bool read = ReadWholeFile(file, shown, &archive, &size);
    std::fclose(file);
    if (!read)
        return false;
    if (!IsZipArchive(archive.get(), size)) {
        std::printf(KmzUnreadableMessage, shown, "it is no zip archive");
        return false;
    }
    KmzEntrySource entry;
    std::string cause;
    switch (entry.Open(archive.get(), size, &cause)) {
    case KmzResult::Read: break;
    case KmzResult::NoKml: std::printf(KmzWithoutKmlMessage, shown); return false;
    case KmzResult::Unreadable: std::printf(KmzUnreadableMessage, shown, cause.c_str()); return false;
    case KmzResult::OutOfMemory: std::printf(KmlOutOfMemoryMessage, shown); return false;
    }
    if (Interrupted())
        return false;
    EntryFault fault(&entry, shown);
    return EncodeKmlBytes(&entry, &fault, shown, kKmlBlockBytes);
}
