// The least work that rebuilding the POI tables from igo.kml can take: read
// the file with one call, scan it once, keep every record's blob, then, in one
// transaction, drop and re-create both tables and insert every row through one
// prepared statement per table. Knows only the tags the decoder writes.
//
// Usage (in the data directory): lumtra_limit_encode

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "coordinate_scale.h"

namespace {

// Scans the KML text once from '<' to '<' and builds the blobs of both tables in memory; the
// database is opened only after the scan. Opening tags just collect state: the open folders, the
// spans of the current name and description, and the coordinates. The closing Placemark tag
// creates the records, first the folder's group if it has none yet, then the label that refers to
// it by number. The spans point into the file's text, which must therefore stay allocated
// throughout the scan.
uint32_t randomState;
// Steps a linear congruential generator, with unsigned wraparound as the modulus, and returns bits
// 16 to 30, a value from 0 to 32767. State 1 becomes 2745024 and returns 41. The state must be
// seeded first, which main does from the clock.
uint32_t NextRandom()
{
    randomState = randomState * 214013u + 2531011u;
    return (randomState >> 16) & 0x7FFF;
}

// Byte store in which the records of one table lie end to end. Integers go in low byte first
// whatever the host, so U32(4096) appends 00 10 00 00. Appending may move the bytes, so callers
// keep offsets, not pointers.
struct Blobs {
    std::vector<uint8_t> bytes;
    void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
};

// Appends a count byte and the UTF-16 units of the XML text [begin, end),
// references decoded, terminator included; at most 254 units are kept.
void AppendText(Blobs& out, const char* begin, const char* end)
{
    // The count is known only after decoding, so a placeholder byte is written and its position
    // kept for the end.
    size_t countAt = out.bytes.size();
    out.U8(0);
    uint32_t units = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(begin);
    const unsigned char* stop = reinterpret_cast<const unsigned char*>(end);
    while (p < stop && units < 254) {
        uint32_t c = *p;
        if (c == '&') {
            const char* s = reinterpret_cast<const char*>(p);
            size_t left = static_cast<size_t>(stop - p);
            // Checking left first keeps memcmp inside the text when a reference is cut off at its
            // end.
            if (left >= 5 && std::memcmp(s, "&amp;", 5) == 0) {
                c = '&';
                p += 5;
            } else if (left >= 4 && std::memcmp(s, "&lt;", 4) == 0) {
                c = '<';
                p += 4;
            } else if (left >= 4 && std::memcmp(s, "&gt;", 4) == 0) {
                c = '>';
                p += 4;
            } else if (left >= 6 && std::memcmp(s, "&quot;", 6) == 0) {
                c = '"';
                p += 6;
            } else if (left >= 6 && std::memcmp(s, "&apos;", 6) == 0) {
                c = '\'';
                p += 6;
            } else {
                // An '&' that starts none of the five known references is kept as a plain
                // character.
                ++p;
            }
        } else if (c < 0x80) {
            ++p;
        } else if (c < 0xE0) {
            c = ((c & 0x1F) << 6) | (p[1] & 0x3F);
            p += 2;
        } else if (c < 0xF0) {
            c = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            p += 3;
        } else {
            c = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            p += 4;
            // Splits a code point above FFFF into two units: 1F600 less 10000 is F600, giving D83D
            // and DE00. The high unit is written and counted here, the low one by the shared lines
            // below.
            c -= 0x10000;
            out.U16(0xD800 | (c >> 10));
            ++units;
            c = 0xDC00 | (c & 0x3FF);
        }
        out.U16(c);
        ++units;
    }
    out.U16(0);
    // The terminator is counted too, so "AB" gets 3 and an empty span gets 1.
    out.bytes[countAt] = static_cast<uint8_t>(units + 1);
}

// Pads the record that began at start with zeros to a multiple of 4, then stores its full size,
// padding and length field included, in its first 4 bytes. The caller must have reserved those
// with U32(0). A record of 50 bytes grows to 52 and stores 52.
void FinishBlob(Blobs& out, size_t start)
{
    while ((out.bytes.size() - start) % 4 != 0)
        out.U8(0);
    uint32_t length = static_cast<uint32_t>(out.bytes.size() - start);
    std::memcpy(&out.bytes[start], &length, 4);
}

// Locates one finished record in its byte store, with the value for column F1: 0 for a group, the
// group number for a label.
struct Row {
    size_t offset;
    int32_t length;
    int32_t f1;
};

struct Folder {
    std::string name;  // raw XML text of the composed name
    // Stays -1 until the first Placemark directly in this folder closes, so a folder that holds
    // only other folders gets no group row.
    int32_t group = -1;
};

bool Fail(sqlite3* db, const char* what)
{
    std::fprintf(stderr, "encode limit: %s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

// Binds the blobs without copying them, so the store must not change or go away while this runs.
// F1 and DATA are bound anew for each row. Stops at the first failing row and leaves the open
// transaction to the caller.
bool Insert(sqlite3* db, const char* sql, const Blobs& blobs, const std::vector<Row>& rows)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return Fail(db, sql);
    for (const Row& row : rows) {
        sqlite3_bind_int(statement, 1, row.f1);
        sqlite3_bind_blob(statement, 2, &blobs.bytes[row.offset], row.length, SQLITE_STATIC);
        if (sqlite3_step(statement) != SQLITE_DONE) {
            sqlite3_finalize(statement);
            return Fail(db, "insert");
        }
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return true;
}

}  // namespace

int main()
{
    randomState = static_cast<uint32_t>(std::time(nullptr));
    FILE* file = std::fopen("igo.kml", "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "encode limit: cannot open igo.kml\n");
        return 1;
    }
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    char* text = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
    if (text == nullptr || std::fread(text, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
        std::fprintf(stderr, "encode limit: cannot read igo.kml\n");
        return 1;
    }
    std::fclose(file);
    // The extra byte ends the text for strchr and strtof, which know nothing of size.
    text[size] = 0;

    Blobs groupBlobs, labelBlobs;
    labelBlobs.bytes.reserve(static_cast<size_t>(size));
    std::vector<Row> groups, labels;
    std::vector<Folder> folders;  // folders[0] is the container
    const char *nameBegin = nullptr, *nameEnd = nullptr, *descBegin = nullptr, *descEnd = nullptr;
    float lon = 0, lat = 0;
    bool inPlacemark = false;
    bool folderNamePending = false;

    for (char* p = std::strchr(text, '<'); p != nullptr; p = std::strchr(p + 1, '<')) {
        char* tag = p + 1;
        if (*tag == '?')
            continue;
        if (*tag == '/') {
            if (std::strncmp(tag + 1, "Placemark>", 10) == 0) {
                inPlacemark = false;
                Folder& folder = folders.back();
                if (folder.group < 0) {
                    // The number is the count before this group is added, so it equals the group's
                    // position in the table.
                    folder.group = static_cast<int32_t>(groups.size());
                    size_t start = groupBlobs.bytes.size();
                    groupBlobs.U32(0);
                    groupBlobs.U8(2);
                    groupBlobs.U32(NextRandom());
                    groupBlobs.U32(0);
                    groupBlobs.U32(8);
                    groupBlobs.U32(4096);
                    groupBlobs.U32(0xFFFFFFFF);
                    groupBlobs.U32(0);
                    groupBlobs.U32(0);
                    groupBlobs.U8(1);
                    groupBlobs.U16(0);
                    AppendText(groupBlobs, folder.name.data(), folder.name.data() + folder.name.size());
                    FinishBlob(groupBlobs, start);
                    groups.push_back({start, static_cast<int32_t>(groupBlobs.bytes.size() - start), 0});
                }
                size_t start = labelBlobs.bytes.size();
                labelBlobs.U32(0);
                labelBlobs.U8(1);
                labelBlobs.U32(NextRandom());
                labelBlobs.U32(0);
                labelBlobs.U32(0xFFFFFFFF);
                labelBlobs.U32(0);
                labelBlobs.U32(static_cast<uint32_t>(folder.group));
                labelBlobs.U8(1);
                labelBlobs.U32(8);
                // Truncates toward zero, and goes through int32_t because converting a negative
                // float straight to an unsigned type is undefined.
                labelBlobs.U32(static_cast<uint32_t>(static_cast<int32_t>(lon * static_cast<float>(kUnitsPerDegree))));
                labelBlobs.U32(static_cast<uint32_t>(static_cast<int32_t>(lat * static_cast<float>(kUnitsPerDegree))));
                labelBlobs.U32(4096);
                labelBlobs.U32(0);
                // An empty or absent name is a single 0 byte, whereas an empty description below
                // takes 3 bytes: count 1 and a zero unit.
                if (nameBegin == nameEnd)
                    labelBlobs.U8(0);
                else
                    AppendText(labelBlobs, nameBegin, nameEnd);
                AppendText(labelBlobs, descBegin, descEnd);
                FinishBlob(labelBlobs, start);
                labels.push_back({start, static_cast<int32_t>(labelBlobs.bytes.size() - start), folder.group});
            } else if (std::strncmp(tag + 1, "Folder>", 7) == 0) {
                // Makes the parent current again. The group's name was already copied into its
                // blob, so the entry can go.
                folders.pop_back();
            }
            continue;
        }
        if (std::strncmp(tag, "Folder>", 7) == 0) {
            folders.emplace_back();
            folderNamePending = true;
        } else if (std::strncmp(tag, "Placemark>", 10) == 0) {
            inPlacemark = true;
            // Cleared so that a Placemark without a name or description does not take over those
            // of the one before.
            nameBegin = nameEnd = descBegin = descEnd = nullptr;
        } else if (std::strncmp(tag, "name>", 5) == 0) {
            char* begin = tag + 5;
            char* end = std::strchr(begin, '<');
            if (inPlacemark) {
                nameBegin = begin;
                nameEnd = end;
            } else if (folderNamePending) {
                folderNamePending = false;
                // Nested folders compose "parent_child"; the container's
                // own name is no part of its folders' names.
                if (folders.size() > 2)
                    folders.back().name = folders[folders.size() - 2].name + "_";
                // Folder B inside A inside the container becomes "A_B", and C inside that "A_B_C".
                // References such as &amp; stay raw here and are decoded once, when the group's
                // blob is built.
                folders.back().name.append(begin, end);
            }
        } else if (std::strncmp(tag, "description>", 12) == 0) {
            descBegin = tag + 12;
            descEnd = std::strchr(descBegin, '<');
        } else if (std::strncmp(tag, "coordinates>", 12) == 0) {
            char* rest = nullptr;
            // For "-9.5,38.7,0" the first call stops at the comma, and rest + 1 starts the second
            // at 38.7; the height is ignored.
            lon = std::strtof(tag + 12, &rest);
            lat = std::strtof(rest + 1, nullptr);
        }
    }

    sqlite3* db = nullptr;
    if (sqlite3_open("igo.db", &db) != SQLITE_OK)
        {
        Fail(db, "open");
        return 1;
    }
    sqlite3_exec(db, "PRAGMA synchronous = on;", nullptr, nullptr, nullptr);
    const char* const rebuild =
        "begin transaction;"
        "DROP TABLE IF EXISTS WPOIGLOUP_V1;"
        "DROP TABLE IF EXISTS WPOILABEL_V1;"
        "CREATE TABLE WPOIGLOUP_V1( ID INTEGER NOT NULL, F1 INTEGER, F2 INTEGER, HDR BLOB, DATA BLOB, "
        "CONSTRAINT WPOIGLOUP_V1_PK PRIMARY KEY (ID) );"
        "CREATE TABLE WPOILABEL_V1( ID INTEGER NOT NULL, F1 INTEGER, F2 INTEGER, HDR BLOB, DATA BLOB, "
        "CONSTRAINT WPOILABEL_V1_PK PRIMARY KEY (ID) );";
    // This opens the transaction that the commit below ends. Leaving in between, as after a failed
    // insert, keeps the old tables.
    if (sqlite3_exec(db, rebuild, nullptr, nullptr, nullptr) != SQLITE_OK)
        {
        Fail(db, "rebuild");
        return 1;
    }
    // ID is omitted, so SQLite numbers the rows from 1 in insertion order; group number 0 is the
    // row with ID 1.
    if (!Insert(db, "insert into WPOIGLOUP_V1 (F1, F2, HDR, DATA) values (?, 0, NULL, ?)", groupBlobs, groups) ||
        !Insert(db, "insert into WPOILABEL_V1 (F1, F2, HDR, DATA) values (?, 0, NULL, ?)", labelBlobs, labels))
        return 1;
    if (sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
        {
        Fail(db, "commit");
        return 1;
    }
    sqlite3_close(db);
    std::free(text);
    return 0;
}
