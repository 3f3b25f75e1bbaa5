#include "kml/encode_from_kml.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/file_names.h"
#include "platform/interruption.h"
#include "platform/regular_file.h"
#include "kml/kml_walk.h"
#include "kml/kmz_archive.h"
#include "messages.h"
#include "poi_tables/serialize_records.h"
#include "process_objects.h"
#include "text/printable.h"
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
bool ReadWholeFile(FILE* file, const char* shown, char** text, size_t* size)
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
    char* buffer = length < SIZE_MAX ? new (std::nothrow) char[length + 1] : nullptr;
    if (buffer == nullptr) {
        std::printf(KmlOutOfMemoryMessage, shown);
        return false;
    }
    if (std::fread(buffer, 1, length, file) != length) {
        delete[] buffer;
        std::printf(KmlReadFailedMessage, shown);
        return false;
    }
    buffer[length] = '\0';
    *text = buffer;
    *size = length;
    return true;
}

// The KML of the archive in *text, which it replaces (the archive's buffer
// is freed). Prints the failure and returns false.
bool ReadArchive(const char* shown, char** text, size_t* size)
{
    char* kml = nullptr;
    size_t kmlSize = 0;
    std::string cause;
    KmzResult result = ReadKmlEntry(*text, *size, &kml, &kmlSize, &cause);
    delete[] *text;
    *text = nullptr;
    switch (result) {
    case KmzResult::Read: break;
    case KmzResult::NoKml: std::printf(KmzWithoutKmlMessage, shown); return false;
    case KmzResult::Unreadable: std::printf(KmzUnreadableMessage, shown, cause.c_str()); return false;
    case KmzResult::OutOfMemory: std::printf(KmlOutOfMemoryMessage, shown); return false;
    }
    *text = kml;
    *size = kmlSize;
    return true;
}

// The encoding's name as declared, at most this many bytes of it shown.
const size_t kShownEncodingBytes = 64;

// Makes *text the file's text in UTF-8, converted into *converted when its
// byte-order mark or declaration names another encoding. Prints the failure
// and returns false.
bool ReadAsUtf8(char** text, size_t* size, std::unique_ptr<char[]>* converted)
{
    XmlEncodingFound found = FindXmlEncoding(*text, *size);
    if (found.encoding == XmlEncoding::Unsupported) {
        char name[kShownEncodingBytes + 1];
        size_t length = found.nameLength < kShownEncodingBytes ? found.nameLength : kShownEncodingBytes;
        std::memcpy(name, found.name, length);
        name[length] = '\0';
        std::printf(UnsupportedEncodingMessage, Printable(name).Text());
        return false;
    }
    bool utf16 =
        found.encoding == XmlEncoding::Utf16LittleEndian || found.encoding == XmlEncoding::Utf16BigEndian;
    // The reader takes a zero-terminated text: a NUL inside the file would end
    // it early and the rest would be read as missing. XML allows no NUL.
    if (!utf16) {
        const void* nul = std::memchr(*text, '\0', *size);
        if (nul != nullptr) {
            std::printf(NulByteMessage, static_cast<size_t>(static_cast<const char*>(nul) - *text));
            return false;
        }
        if (found.encoding == XmlEncoding::AsWritten)
            return true;
    }
    char* utf8 = nullptr;
    size_t utf8Size = 0;
    size_t nulOffset = 0;
    switch (ConvertToUtf8(*text, *size, found, &utf8, &utf8Size, &nulOffset)) {
    case XmlConversion::Converted: break;
    case XmlConversion::OutOfMemory: std::printf(OutOfMemoryMessage); return false;
    case XmlConversion::NulCharacter: std::printf(NulByteMessage, nulOffset); return false;
    }
    converted->reset(utf8);
    *text = utf8;
    *size = utf8Size;
    return true;
}

}  // namespace

bool EncodeKmlText(char* text, size_t size)
{
    // Group indexes are positions in groupList, so both lists start empty.
    newLabelList.Clear();
    groupList.Clear();

    std::unique_ptr<char[]> converted;
    if (!ReadAsUtf8(&text, &size, &converted))
        return false;

    // The document type's entities, when it declares any, are expanded into
    // a text of their own, which is read instead.
    char* expanded = nullptr;
    const char* parseError = nullptr;
    switch (ExpandInternalEntities(text, &expanded)) {
    case XmlEntityExpansion::None: break;
    case XmlEntityExpansion::Expanded: text = expanded; break;
    case XmlEntityExpansion::TooLarge: parseError = "entity expansion too large"; break;
    case XmlEntityExpansion::OutOfMemory: parseError = "Out of memory"; break;
    }
    std::unique_ptr<char[]> expandedText(expanded);

    KmlWalk walk;
    if (parseError == nullptr) {
        XmlParser parser(text, kTextElements, &walk);
        if (!parser.ParseDocument())
            parseError = parser.Error();
    }
    if (Interrupted()) {
        ReportInterruption("igo.db");
        return false;
    }
    if (parseError != nullptr) {
        std::printf(ParserErrorMessage, parseError);
        return false;
    }
    if (!walk.Finish())
        return false;
    return WritePoiTables();
}

bool EncodeFromKml()
{
    // Without an igo.kml, an igo.kmz: what map sites save by default.
    const char* shown = "igo.kml";
    std::string fileName = ResolveFileName("igo.kml");
    FILE* file = nullptr;
    OpenResult opened = OpenRegularFile(fileName, &file);
    bool kmz = false;
    if (opened == OpenResult::Missing) {
        std::string archiveName = ResolveFileName("igo.kmz");
        OpenResult archive = OpenRegularFile(archiveName, &file);
        if (archive != OpenResult::Missing) {
            opened = archive;
            shown = "igo.kmz";
            kmz = true;
        }
    }
    switch (opened) {
    case OpenResult::Opened: break;
    case OpenResult::Missing: std::printf(KmlOpenFailedMessage); return false;
    case OpenResult::NotAFile: std::printf(KmlReadFailedMessage, shown); return false;
    }
    char* text = nullptr;
    size_t size = 0;
    bool read = ReadWholeFile(file, shown, &text, &size);
    std::fclose(file);
    if (read && (kmz || IsZipArchive(text, size))) {
        if (!IsZipArchive(text, size)) {
            delete[] text;
            std::printf(KmzUnreadableMessage, shown, "it is no zip archive");
            return false;
        }
        read = ReadArchive(shown, &text, &size);
    }
    if (!read)
        return false;
    if (Interrupted()) {
        delete[] text;
        ReportInterruption("igo.db");
        return false;
    }
    bool result = EncodeKmlText(text, size);
    delete[] text;
    return result;
}
