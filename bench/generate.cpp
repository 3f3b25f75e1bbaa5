// Deterministic benchmark data: the same N points as a KML file in the
// decoder's layout, as POI rows of an igo.db, and as ten category CSV files,
// plus a track table of 10 tracks with N/10 points each.
//
// Usage: lumtra_bench_generate N DIRECTORY
// Writes DIRECTORY/igo.kml, DIRECTORY/igo.db and DIRECTORY/Categoria01.csv
// to Categoria10.csv. The same N always gives the same bytes (igo.db: the same
// rows; the file's page layout is SQLite's).

#include <sqlite3.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "coordinate_scale.h"

namespace {

// Builds one list of points in memory and writes it out three times, as KML, as CSV and as SQLite
// rows. A single Random feeds everything: main draws the group names, then the points, and
// WriteDatabase goes on drawing identifiers and tracks from the same state. The order of the draws
// is therefore part of the output, and an added or moved one changes the data after it.
// Coordinates stay integers in the database blobs and are divided into degrees only for the text
// files.
const int kFolderCount = 100;
const int kTrackCount = 10;
const int kCategoryCount = 10;
const int kMaxUnits = 254;  // stored texts: at most 254 UTF-16 units

// splitmix64: fixed seed, the same sequence on every platform.
struct Random {
    uint64_t state = 0x6C756D747261ULL;
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 <= value < n
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
    int32_t Between(int32_t low, int32_t high)  // low <= value < high
    {
        return low + static_cast<int32_t>(Next() % static_cast<uint64_t>(static_cast<int64_t>(high) - low));
    }
};

// Words with the accents of real Portuguese POI lists, and ampersands.
const char* const kWords[] = {
    "Café",     "Praça",    "São",       "João",        "Coração",   "Estação", "Farmácia", "Pão",
    "Açúcar",   "Avó",      "Ribeirão",  "Évora",       "Fátima",    "Luís",    "Conceição", "Música",
    "Mãe",      "Irmãos",   "Peixaria",  "Rua",         "Largo",     "Igreja",  "Museu",    "Jardim",
    "Mercado",  "Padaria",  "Hotel",     "Restaurante", "Posto",     "Miradouro", "Ponte",  "Castelo",
    "&",        "Cia.",     "Ltda.",     "Nº",          "Sé",        "Quiosque", "Esplanada", "Grelhados",
    "Bacalhau", "Açores",   "Nazaré",    "Óbidos",      "Sintra",    "Setúbal", "Guimarães", "Bar & Grill",
    "Pão & Vinho", "Fonte", "Torre",     "Convento",    "Câmara",    "Biblioteca", "Mosteiro", "Universidade",
};
// Taken from the array, so a new word needs no count changed; it does change which words the draws
// pick.
const int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// Takes well-formed UTF-8 of at most three bytes a character, as the continuation bytes are not
// checked. The lead byte tells the length: for "ã", C3 A3, the low bits 3 and 23 (hex) join to the
// unit E3.
std::u16string Utf8ToUtf16(const char* text)
{
    std::u16string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t c = *p++;
        if (c >= 0xE0) {
            c = (c & 0x0F) << 12;
            c |= (*p++ & 0x3F) << 6;
            c |= (*p++ & 0x3F);
        } else if (c >= 0xC0) {
            c = (c & 0x1F) << 6;
            c |= (*p++ & 0x3F);
        }
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}

std::vector<std::u16string> WideWords()
{
    std::vector<std::u16string> words;
    for (int i = 0; i < kWordCount; ++i)
        words.push_back(Utf8ToUtf16(kWords[i]));
    return words;
}

// The texts are all in the Basic Multilingual Plane: one unit, one character.
std::string ToUtf8(const std::u16string& text)
{
    std::string out;
    for (char16_t unit : text) {
        uint32_t c = unit;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// As the decoder writes texts into KML.
std::string EscapeXml(const std::string& text)
{
    std::string out;
    // One pass over the input, so the ampersand that an entity brings in is not escaped again. The
    // bytes of accented letters are all above the ASCII range and go through unchanged. Quotes may
    // stay, as the texts stand between tags and not in attributes.
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out.push_back(c);
    }
    return out;
}

std::u16string Words(Random& random, const std::vector<std::u16string>& words, int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i != 0)
            text.push_back(u' ');
        text += words[random.Below(static_cast<uint32_t>(words.size()))];
    }
    return text;
}

// Exactly kMaxUnits units: the longest text a record stores.
std::u16string LongText(Random& random, const std::vector<std::u16string>& words)
{
    std::u16string text;
    while (text.size() < static_cast<size_t>(kMaxUnits)) {
        if (!text.empty())
            text.push_back(u' ');
        text += words[random.Below(static_cast<uint32_t>(words.size()))];
    }
    // The loop ends with at least kMaxUnits units, so this only cuts, possibly within a word. It
    // cannot split a character, since each takes one unit.
    text.resize(kMaxUnits);
    return text;
}

std::u16string Number(int value)
{
    // Room for the leading space, the longest int with its sign, and the end: 13 characters.
    char digits[16];
    std::snprintf(digits, sizeof digits, " %d", value);
    return Utf8ToUtf16(digits);
}

struct Point {
    // Index into the group names, from 0. The list of points is in rising order of it, which
    // WriteKml needs.
    int32_t group;
    int32_t longitude;  // units of 2^-23 degree
    int32_t latitude;
    std::u16string name;
    std::u16string description;
};

// Little-endian field writer over a zero-filled blob.
struct Packer {
    std::vector<uint8_t> bytes;
    void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v)
    {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Text(const std::u16string& text)
    {
        // The count includes the closing zero unit and has one byte, so 254 units, stored as 255,
        // are the most it can express. An empty text takes three bytes: the count 1 and the zero
        // unit.
        U8(static_cast<uint32_t>(text.size() + 1));
        for (char16_t unit : text)
            U16(unit);
        U16(0);
    }
    // The length word is the blob length rounded up to a multiple of 4.
    std::vector<uint8_t>& Finish()
    {
        // The padding comes before the length is taken, so it is counted. A group named "Grupo 1
        // Rua" has 36 bytes of fields and 25 of text, 61 in all; padded to 64, it starts with 40
        // 00 00 00 in hex.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        uint32_t length = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(length >> (8 * i));
        return bytes;
    }
};

// The values that a new group gets, with its identifier and name.
std::vector<uint8_t> GroupBlob(uint32_t identifier, const std::u16string& name)
{
    Packer p;
    // Holds the place of the length word: Finish overwrites the first four bytes, so they must be
    // written before any field.
    p.U32(0);
    p.U8(2);
    p.U32(identifier);
    p.U32(0);           // f2Value
    p.U32(8);           // flags
    p.U32(4096);        // attrA
    p.U32(0xFFFFFFFF);  // attrB
    p.U32(0);           // rowId
    p.U32(0);           // attrC
    p.U8(1);            // attrD
    p.U16(0);           // attrE
    p.Text(name);
    return p.Finish();
}

std::vector<uint8_t> LabelBlob(uint32_t identifier, const Point& point)
{
    Packer p;
    p.U32(0);
    p.U8(1);
    p.U32(identifier);
    p.U32(0);           // f2Value
    p.U32(0xFFFFFFFF);  // attrA
    p.U32(0);           // rowId
    p.U32(static_cast<uint32_t>(point.group));
    p.U8(1);  // attrB
    p.U32(8);  // flags
    // The cast keeps the two's complement bits, so a western longitude survives: -9 degrees is
    // -75497472 units and is stored as 00 00 80 FB.
    p.U32(static_cast<uint32_t>(point.longitude));
    p.U32(static_cast<uint32_t>(point.latitude));
    p.U32(4096);  // attrC
    p.U32(0);     // attrD
    p.Text(point.name);
    p.Text(point.description);
    return p.Finish();
}

bool Check(sqlite3* db, int rc, const char* what)
{
    // SQLITE_DONE is what a finished insert returns from sqlite3_step. A result of SQLITE_ROW
    // would count as an error here, so this does not suit queries that return rows.
    if (rc == SQLITE_OK || rc == SQLITE_DONE)
        return true;
    std::fprintf(stderr, "generate: %s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

bool Exec(sqlite3* db, const char* sql)
{
    return Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql);
}

bool CreateTable(sqlite3* db, const char* table)
{
    // The name is pasted in because SQLite cannot bind a table name, so it must be a plain
    // identifier. ID, as an INTEGER primary key, is SQLite's own row number, which is why
    // InsertRows can leave it out.
    char sql[516];
    std::snprintf(sql, sizeof sql,
                  "CREATE TABLE %s( ID INTEGER NOT NULL, F1 INTEGER, F2 INTEGER, HDR BLOB, DATA BLOB, "
                  "CONSTRAINT %s_PK PRIMARY KEY (ID) );",
                  table, table);
    return Exec(db, sql);
}

// f1 needs an entry for each entry of data. hdr has either as many or none at all, and then HDR is
// NULL in all rows. The first failing row ends the loop.
bool InsertRows(sqlite3* db, const char* table, const std::vector<int32_t>& f1,
                const std::vector<std::vector<uint8_t>>& hdr, const std::vector<std::vector<uint8_t>>& data)
{
    char sql[128];
    std::snprintf(sql, sizeof sql, "insert into %s (F1, F2, HDR, DATA) values (?, 0, ?, ?)", table);
    sqlite3_stmt* statement = nullptr;
    if (!Check(db, sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), sql))
        return false;
    bool ok = true;
    for (size_t i = 0; i < data.size() && ok; ++i) {
        sqlite3_bind_int(statement, 1, f1[i]);
        if (hdr.empty())
            sqlite3_bind_null(statement, 2);
        else
            sqlite3_bind_blob(statement, 2, hdr[i].data(), static_cast<int>(hdr[i].size()), SQLITE_STATIC);
        // SQLITE_STATIC makes SQLite use the vector's memory without copying it, so the blobs must
        // stay unchanged until the step is done; the caller holds them for the whole call.
        sqlite3_bind_blob(statement, 3, data[i].data(), static_cast<int>(data[i].size()), SQLITE_STATIC);
        ok = Check(db, sqlite3_step(statement), "insert");
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return ok;
}

// Consecutive times one second apart, with a gap of 3 to 60 seconds now and
// then so that the export splits segments; positions walk slowly.
std::vector<uint8_t> TrackBlob(Random& random, int track, int points)
{
    std::vector<uint8_t> blob;
    blob.reserve(static_cast<size_t>(points) * 12);
    // Tracks start 37 * 86400 = 3196800 seconds apart. The last one, track 9, starts at
    // 1291075200, which leaves room in int32_t for the seconds added below.
    int32_t time = 1262304000 + track * 86400 * 37;
    int32_t longitude = random.Between(-9 * kUnitsPerDegree, -7 * kUnitsPerDegree);
    int32_t latitude = random.Between(37 * kUnitsPerDegree, 42 * kUnitsPerDegree);
    auto put = [&blob](int32_t v) {
        for (int i = 0; i < 4; ++i)
            blob.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    for (int k = 0; k < points; ++k) {
        put(time);
        put(longitude);
        put(latitude);
        // About one step in 200 is a gap. The upper bound is excluded, so 61 gives at most 60
        // seconds.
        time += random.Below(200) == 0 ? random.Between(3, 61) : 1;
        longitude += random.Between(-900, 901);
        latitude += random.Between(-900, 901);
    }
    return blob;
}

bool WriteDatabase(const std::string& path, const std::vector<std::u16string>& groupNames,
                   const std::vector<Point>& points, int trackPoints, Random& random)
{
    // An old file would still have its tables, and CREATE TABLE would fail on them.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "generate: cannot create %s\n", path.c_str());
        sqlite3_close(db);
        return false;
    }
    bool ok = Exec(db, "PRAGMA synchronous = off;") && Exec(db, "begin transaction") &&
              CreateTable(db, "WPOIGLOUP_V1") && CreateTable(db, "WPOILABEL_V1") && CreateTable(db, "TRACKS_V1");

    std::vector<int32_t> f1;
    std::vector<std::vector<uint8_t>> blobs;
    for (const std::u16string& name : groupNames) {
        f1.push_back(0);
        // Identifiers are drawn from 0 to 32767 and not checked against each other, so two rows
        // may share one.
        blobs.push_back(GroupBlob(random.Below(32768), name));
    }
    ok = ok && InsertRows(db, "WPOIGLOUP_V1", f1, {}, blobs);

    f1.clear();
    blobs.clear();
    for (const Point& point : points) {
        // The group number goes both into this column and into the blob, and the two must agree.
        f1.push_back(point.group);
        blobs.push_back(LabelBlob(random.Below(32768), point));
    }
    ok = ok && InsertRows(db, "WPOILABEL_V1", f1, {}, blobs);

    f1.clear();
    blobs.clear();
    std::vector<std::vector<uint8_t>> headers;
    for (int t = 0; t < kTrackCount; ++t) {
        f1.push_back(0);
        // Sixteen bytes that all hold the track's number, so track 3 gets sixteen times 03.
        headers.push_back(std::vector<uint8_t>(16, static_cast<uint8_t>(t)));
        blobs.push_back(TrackBlob(random, t, trackPoints));
    }
    ok = ok && InsertRows(db, "TRACKS_V1", f1, headers, blobs);
    // Reached with ok still true only when all rows went in. Otherwise closing the database rolls
    // the open transaction back and the tables are not kept.
    ok = ok && Exec(db, "commit");
    sqlite3_close(db);
    return ok;
}

// The decoder's layout, byte for byte, CR LF line ends.
bool WriteKml(const std::string& path, const std::vector<std::u16string>& groupNames,
              const std::vector<Point>& points)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "generate: cannot create %s\n", path.c_str());
        return false;
    }
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"
               "<Folder>\r\n"
               "<name>iGO POI</name>\r\n",
               file);
    size_t next = 0;
    for (int g = 0; g < static_cast<int>(groupNames.size()); ++g) {
        std::fprintf(file, "  <Folder>\r\n    <name>%s</name>\r\n", EscapeXml(ToUtf8(groupNames[g])).c_str());
        // next runs on from group to group, so the points are passed over once in total. A point
        // out of group order would stop it, and that point and the ones after it would be missing
        // from the file.
        for (; next < points.size() && points[next].group == g; ++next) {
            const Point& p = points[next];
            std::fprintf(file,
                         "    <Placemark>\r\n"
                         "      <name>%s</name>\r\n"
                         "      <description>%s</description>\r\n"
                         "      <Point>\r\n"
                         "        <coordinates>%.6f,%.6f,0</coordinates>\r\n"
                         "      </Point>\r\n"
                         "    </Placemark>\r\n",
                         EscapeXml(ToUtf8(p.name)).c_str(), EscapeXml(ToUtf8(p.description)).c_str(),
                         p.longitude / kUnitsPerDegreeReal, p.latitude / kUnitsPerDegreeReal);
        }
        std::fputs("  </Folder>\r\n", file);
    }
    std::fputs("</Folder>\r\n</kml>\r\n", file);
    return std::fclose(file) == 0;
}

// The front end's category files: "lon, lat, "name"" per line. A name never
// holds a double quote, the field's end.
bool WriteCsvFiles(const std::string& directory, const std::vector<Point>& points)
{
    // main accepts only multiples of 100, so the division leaves no remainder and each point lands
    // in exactly one file. With N = 1000 a file gets 100 points, and Categoria03.csv holds points
    // 200 to 299.
    size_t perFile = points.size() / kCategoryCount;
    for (int c = 0; c < kCategoryCount; ++c) {
        char name[64];
        std::snprintf(name, sizeof name, "/Categoria%02d.csv", c + 1);
        std::string path = directory + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            std::fprintf(stderr, "generate: cannot create %s\n", path.c_str());
            return false;
        }
        for (size_t i = c * perFile; i < (c + 1) * perFile; ++i) {
            const Point& p = points[i];
            std::fprintf(file, "%.6f, %.6f, \"%s\"\r\n", p.longitude / kUnitsPerDegreeReal,
                         p.latitude / kUnitsPerDegreeReal, ToUtf8(p.name).c_str());
        }
        if (std::fclose(file) != 0)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s N DIRECTORY\n", argv[0]);
        return 2;
    }
    long n = std::strtol(argv[1], nullptr, 10);
    // Text that is not a number comes out of strtol as 0 and is refused here as too small. The
    // upper limit also keeps the point's index within int, which Number takes.
    if (n < kFolderCount || n % kFolderCount != 0 || n > 100000000) {
        std::fprintf(stderr, "generate: N must be a positive multiple of %d\n", kFolderCount);
        return 2;
    }
    std::string directory = argv[2];
    Random random;
    std::vector<std::u16string> words = WideWords();

    std::vector<std::u16string> groupNames;
    for (int g = 0; g < kFolderCount; ++g)
        groupNames.push_back(u"Grupo" + Number(g + 1) + u" " + Words(random, words, 1 + g % 3));

    std::vector<Point> points;
    points.reserve(static_cast<size_t>(n));
    long perFolder = n / kFolderCount;
    for (long i = 0; i < n; ++i) {
        Point p;
        // With N = 1000 there are 10 points to a group, so point 25 is in group 2 and the last,
        // 999, in group 99.
        p.group = static_cast<int32_t>(i / perFolder);
        p.longitude = random.Between(-180 * kUnitsPerDegree, 180 * kUnitsPerDegree);
        p.latitude = random.Between(-90 * kUnitsPerDegree, 90 * kUnitsPerDegree);
        // Points 13, 110, 207 and so on get a name of the greatest length. The others end in their
        // index, which tells apart names made of the same words.
        if (i % 97 == 13)
            p.name = LongText(random, words);
        else
            p.name = Words(random, words, 1 + static_cast<int>(random.Below(4))) + Number(static_cast<int>(i));
        // 89 and 97 have no common factor, so a long name and a long description meet in just one
        // point of every 8633. Of the other descriptions about a tenth are empty; the rest have 2
        // to 11 words, which stays well under kMaxUnits.
        if (i % 89 == 7)
            p.description = LongText(random, words);
        else if (random.Below(10) == 0)
            p.description.clear();
        else
            p.description = Words(random, words, 2 + static_cast<int>(random.Below(10)));
        points.push_back(std::move(p));
    }

    if (!WriteKml(directory + "/igo.kml", groupNames, points))
        return 1;
    if (!WriteCsvFiles(directory, points))
        return 1;
    // The only writer that draws from random. The two before it leave the state alone, so their
    // order has no effect on the data, but a new draw in either would change the database.
    if (!WriteDatabase(directory + "/igo.db", groupNames, points, static_cast<int>(n / kTrackCount), random))
        return 1;
    return 0;
}
