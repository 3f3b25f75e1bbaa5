#include "kml/kmz_archive.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "text/ascii_case.h"
#include "text/printable.h"
#include "unzip.h"

namespace {

// Above deflate's greatest ratio of inflated to compressed size (1032, from
// its longest match of 258 bytes in at most 2 bits), with room for the
// stream's own bytes.
constexpr ZPOS64_T kMaxDeflateRatio = 1040;

// The archive in memory as minizip's stream: it reads through these
// callbacks instead of a file, so the file is read once, as a KML file is.
struct MemoryStream {
    const char* bytes;
    ZPOS64_T size;
    ZPOS64_T position;
};

voidpf ZCALLBACK OpenMemory(voidpf opaque, const void*, int)
{
    static_cast<MemoryStream*>(opaque)->position = 0;
    return opaque;
}

uLong ZCALLBACK ReadMemory(voidpf, voidpf stream, void* buffer, uLong count)
{
    MemoryStream* memory = static_cast<MemoryStream*>(stream);
    ZPOS64_T left = memory->size - memory->position;
    uLong n = left < count ? static_cast<uLong>(left) : count;
    if (n == 0)
        return 0;
    std::memcpy(buffer, memory->bytes + memory->position, n);
    memory->position += n;
    return n;
}

uLong ZCALLBACK WriteMemory(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK TellMemory(voidpf, voidpf stream)
{
    return static_cast<MemoryStream*>(stream)->position;
}

long ZCALLBACK SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    MemoryStream* memory = static_cast<MemoryStream*>(stream);
    ZPOS64_T base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? memory->position
                    : origin == ZLIB_FILEFUNC_SEEK_END ? memory->size
                                                       : 0;
    if (offset > memory->size - base)
        return -1;
    memory->position = base + offset;
    return 0;
}

int ZCALLBACK CloseMemory(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK MemoryError(voidpf, voidpf)
{
    return 0;
}

bool EndsWithKml(const char* name)
{
    size_t length = std::strlen(name);
    return length > 4 && AsciiEqualNoCase(name + length - 4, ".kml");
}

// Entry names as a message shows them.
std::string Shown(const char* name)
{
    return Printable(name).Text();
}

}  // namespace

bool IsZipArchive(const char* bytes, size_t size)
{
    return size >= 4 && bytes[0] == 'P' && bytes[1] == 'K' &&
           ((bytes[2] == '\x03' && bytes[3] == '\x04') || (bytes[2] == '\x05' && bytes[3] == '\x06'));
}

struct KmzEntrySource::Archive {
    MemoryStream memory;
    unzFile zip;
};

KmzEntrySource::KmzEntrySource() : archive(nullptr), declared(0), length(0), opened(false), finished(false), damaged(false)
{
}

KmzEntrySource::~KmzEntrySource()
{
    if (archive != nullptr) {
        if (opened && !finished)
            unzCloseCurrentFile(archive->zip);
        unzClose(archive->zip);
    }
}

KmzResult KmzEntrySource::Open(const char* bytes, size_t size, std::string* cause)
{
    archive.reset(new (std::nothrow) Archive{{bytes, size, 0}, nullptr});
    if (archive == nullptr)
        return KmzResult::OutOfMemory;
    zlib_filefunc64_def functions = {OpenMemory,  ReadMemory,  WriteMemory, TellMemory,
                                     SeekMemory,  CloseMemory, MemoryError, &archive->memory};
    unzFile zip = unzOpen2_64("igo.kmz", &functions);
    if (zip == nullptr) {
        archive.reset();
        *cause = "its directory is damaged or missing";
        return KmzResult::Unreadable;
    }
    archive->zip = zip;
    // A name longer than this is cut, and then passed over unless the cut
    // ends in ".kml"; real names are far shorter.
    char name[1024];
    unz64_file_pos chosen = {0, 0};
    bool found = false;
    int status = unzGoToFirstFile(zip);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
            status = UNZ_BADZIPFILE;
            break;
        }
        name[sizeof name - 1] = '\0';
        if (!EndsWithKml(name))
            continue;
        bool isDoc = AsciiEqualNoCase(name, "doc.kml");
        if (!found || isDoc) {
            if (unzGetFilePos64(zip, &chosen) != UNZ_OK) {
                status = UNZ_BADZIPFILE;
                break;
            }
            found = true;
        }
        if (isDoc)
            break;
    }
    if (status != UNZ_OK && status != UNZ_END_OF_LIST_OF_FILE) {
        *cause = "its directory is damaged";
        return KmzResult::Unreadable;
    }
    if (!found)
        return KmzResult::NoKml;
    unz_file_info64 info;
    if (unzGoToFilePos64(zip, &chosen) != UNZ_OK ||
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
        *cause = "its directory is damaged";
        return KmzResult::Unreadable;
    }
    name[sizeof name - 1] = '\0';
    entryName = Shown(name);
    if (info.flag & 1) {
        *cause = entryName + " is encrypted";
        return KmzResult::Unreadable;
    }
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
        *cause = entryName + " is compressed by a method other than deflate (" +
                 std::to_string(info.compression_method) + ")";
        return KmzResult::Unreadable;
    }
    declared = info.uncompressed_size;
    // A size that the data cannot hold (compressed data lies within the
    // archive; deflate reaches about 1032 to 1; stored data is its own size)
    // is damage, found before anything is read or any memory asked for.
    bool possible = info.compressed_size <= size &&
                    (info.compression_method == 0 ? declared == info.compressed_size
                                                  : declared / kMaxDeflateRatio <= info.compressed_size);
    if (!possible || unzOpenCurrentFile(zip) != UNZ_OK) {
        *cause = entryName + " is damaged";
        return KmzResult::Unreadable;
    }
    opened = true;
    return KmzResult::Read;
}

size_t KmzEntrySource::Read(char* buffer, size_t capacity)
{
    if (!opened || finished)
        return 0;
    unsigned chunk = capacity > (1u << 30) ? (1u << 30) : static_cast<unsigned>(capacity);
    int n = unzReadCurrentFile(archive->zip, buffer, chunk);
    if (n > 0) {
        length += static_cast<ZPOS64_T>(n);
        // An entry longer than its header says is damaged.
        if (length <= declared)
            return static_cast<size_t>(n);
    }
    finished = true;
    // The check of the entry's CRC-32.
    damaged = n != 0 || unzCloseCurrentFile(archive->zip) != UNZ_OK || length != declared;
    if (n != 0)
        unzCloseCurrentFile(archive->zip);
    return 0;
}

std::string KmzEntrySource::Damage() const
{
    return entryName + " is damaged";
}

KmzResult ReadKmlEntry(const char* archive, size_t size, char** text, size_t* textSize, std::string* cause)
{
    KmzEntrySource entry;
    KmzResult opened = entry.Open(archive, size, cause);
    if (opened != KmzResult::Read)
        return opened;
    ZPOS64_T declared = entry.DeclaredSize();
    std::unique_ptr<char[]> block(declared < SIZE_MAX ? new (std::nothrow) char[static_cast<size_t>(declared) + 1]
                                                      : nullptr);
    if (block == nullptr)
        return KmzResult::OutOfMemory;
    size_t length = 0;
    for (;;) {
        // Once the declared size is read, one byte more is asked for, so that
        // an entry longer than its header says shows.
        size_t room = static_cast<size_t>(declared) - length;
        char spare;
        size_t n = entry.Read(room > 0 ? block.get() + length : &spare, room > 0 ? room : 1);
        if (n == 0)
            break;
        length += n;
    }
    if (entry.Damaged()) {
        *cause = entry.Damage();
        return KmzResult::Unreadable;
    }
    block[length] = '\0';
    *text = block.release();
    *textSize = length;
    return KmzResult::Read;
}
