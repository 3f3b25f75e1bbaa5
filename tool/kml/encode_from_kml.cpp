#include "kml/encode_from_kml.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "file_names.h"
#include "interruption.h"
#include "kml/kml_walk.h"
#include "poi_tables/serialize_records.h"
#include "process_objects.h"
#include "xml/xml_document.h"

#ifndef S_ISREG
#define S_ISREG(mode) (((mode) & S_IFMT) == S_IFREG)
#endif

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

enum class OpenResult { Opened, Missing, NotAFile };

// Opens igo.kml for reading, refusing anything but a regular file before
// reading from it: opening a named pipe waits for a writer that may never
// come. On POSIX systems the open itself does not wait (O_NONBLOCK, which
// changes nothing for the reads of a regular file), and the test is made on
// what was opened, so the name cannot change in between.
OpenResult OpenKmlFile(const std::string& name, FILE** file)
{
#ifdef _WIN32
    struct stat info;
    if (stat(name.c_str(), &info) != 0)
        return OpenResult::Missing;
    if (!S_ISREG(info.st_mode))
        return OpenResult::NotAFile;
    *file = std::fopen(name.c_str(), "rb");
    return *file != nullptr ? OpenResult::Opened : OpenResult::Missing;
#else
    int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return OpenResult::Missing;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return OpenResult::NotAFile;
    }
    *file = fdopen(descriptor, "rb");
    if (*file == nullptr) {
        close(descriptor);
        return OpenResult::Missing;
    }
    return OpenResult::Opened;
#endif
}

// The whole file in one read, into a new buffer with a zero byte after it.
// Prints the failure and returns false.
bool ReadWholeFile(FILE* file, char** text, size_t* size)
{
    // A directory opens like a file here but has no size to read.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || std::fseek(file, 0, SEEK_END) != 0) {
        std::printf("Unable to read igo.kml\n");
        return false;
    }
    long end = std::ftell(file);
    if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::printf("Unable to read igo.kml\n");
        return false;
    }
    size_t length = static_cast<size_t>(end);
    char* buffer = length < SIZE_MAX ? new (std::nothrow) char[length + 1] : nullptr;
    if (buffer == nullptr) {
        std::printf("Out of memory reading igo.kml\n");
        return false;
    }
    if (std::fread(buffer, 1, length, file) != length) {
        delete[] buffer;
        std::printf("Unable to read igo.kml\n");
        return false;
    }
    buffer[length] = '\0';
    *text = buffer;
    *size = length;
    return true;
}

}  // namespace

int EncodeKmlText(char* text, size_t size)
{
    // Group indexes are positions in groupList, so both lists start empty.
    labelList.Clear();
    groupList.Clear();

    // The reader takes a zero-terminated text: a NUL inside the file would end
    // it early and the rest would be read as missing. XML allows no NUL.
    const void* nul = std::memchr(text, '\0', size);
    if (nul != nullptr) {
        std::printf("Parser error: NUL byte at offset %zu\n", static_cast<size_t>(static_cast<const char*>(nul) - text));
        return 0;
    }

    XmlDocument document;
    bool parsed = document.Parse(text);
    if (Interrupted()) {
        ReportInterruption("igo.db");
        return 0;
    }
    if (!parsed) {
        std::printf("Parser error: %s\n", document.error);
        return 0;
    }
    if (document.root->children.Count() == 0) {
        std::printf("Parser error: no KML content\n");
        return 0;
    }
    if (RefusesFileWithoutPlacemarks(document.root))
        return 0;
    // The walk stops without a message of its own when interrupted.
    if (!EncodeContainer(FindContainer(document.root))) {
        if (Interrupted())
            ReportInterruption("igo.db");
        return 0;
    }
    // Emptying the tables is how a user clears them, with a file that holds no
    // placemark at all; a file whose placemarks all failed to become points
    // must not do the same by mistake.
    if (labelList.Count() == 0 && HoldsPlacemark(document.root)) {
        std::printf("No points to encode in igo.kml; igo.db was not changed\n");
        return 0;
    }
    return WritePoiTables();
}

int EncodeFromKml()
{
    std::string fileName = ResolveFileName("igo.kml");
    FILE* file = nullptr;
    switch (OpenKmlFile(fileName, &file)) {
    case OpenResult::Opened: break;
    case OpenResult::Missing: std::printf("Unable to open igo.kml"); return 0;
    case OpenResult::NotAFile: std::printf("Unable to read igo.kml\n"); return 0;
    }
    char* text = nullptr;
    size_t size = 0;
    bool read = ReadWholeFile(file, &text, &size);
    std::fclose(file);
    if (!read)
        return 0;
    if (Interrupted()) {
        delete[] text;
        ReportInterruption("igo.db");
        return 0;
    }
    int result = EncodeKmlText(text, size);
    delete[] text;
    return result;
}
