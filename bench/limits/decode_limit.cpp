// The least work that writing igo.kml from the POI tables can take: one read
// transaction, one select pass over each table that reads the DATA blobs in
// the same pass, the texts converted and escaped once, and the lines written
// with fprintf into a large stdio buffer, each group's labels in row order.
//
// Usage (in the data directory): lumtra_limit_decode

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "coordinate_scale.h"

namespace {

// Reads two tables of blobs into one growing text store and a list of label entries, then prints
// them as KML folders. Groups are loaded first, because a label names its group by row position
// and the range check on it needs the final group count. Texts are kept as offsets while the store
// grows; a pointer into it is taken only when both passes are over. An integer field that would
// run past the end of its blob reads as 0.
int32_t Int32At(const uint8_t* blob, int32_t length, int32_t offset)
{
    if (offset + 4 > length)
        return 0;
    uint32_t v;
    std::memcpy(&v, blob + offset, 4);
    return static_cast<int32_t>(v);
}

// Appends the text of a stored count-prefixed UTF-16 text at offset as UTF-8,
// with & < > escaped and each line feed written as CR LF, and a zero byte.
// Returns the offset after the text.
int32_t AppendText(std::string& out, const uint8_t* blob, int32_t length, int32_t offset)
{
    // The count includes the terminator: "AB" is stored as 3, then 41 00 42 00 00 00. An offset at
    // or past the end gives a count of 0, so a null or short blob yields an empty string without
    // being read.
    int32_t count = offset < length ? blob[offset] : 0;
    ++offset;
    for (int32_t i = 0; i < count && offset + 2 <= length; ++i, offset += 2) {
        uint32_t c = blob[offset] | (blob[offset + 1] << 8);
        if (c == 0) {
            // Steps over the terminator and whatever follows it, so the returned offset is the
            // same as if all count units had been read. With count 3 and the zero at i = 2, offset
            // moves on by 2 bytes.
            offset += 2 * (count - i);
            break;
        }
        if (c < 0x80) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else if (c == '\n')
                out += "\r\n";
            else
                out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && offset + 4 <= length) {
                uint32_t low = blob[offset + 2] | (blob[offset + 3] << 8);
                if (low >= 0xDC00 && low < 0xE000) {
                    // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600, written as F0 9F 98 80.
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
                    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
                    // Accounts for the low unit; the loop's own step, which continue still runs,
                    // accounts for the high one.
                    offset += 2;
                    ++i;
                    continue;
                }
            }
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    out.push_back('\0');
    return offset;
}

struct Label {
    int32_t group;
    int32_t longitude;
    int32_t latitude;
    size_t name;         // offset of the zero-terminated UTF-8 name in the text store
    size_t description;  // likewise
};

}  // namespace

int main()
{
    sqlite3* db = nullptr;
    if (sqlite3_open("igo.db", &db) != SQLITE_OK) {
        std::fprintf(stderr, "decode limit: cannot open igo.db\n");
        return 1;
    }
    sqlite3_exec(db, "PRAGMA synchronous = on;", nullptr, nullptr, nullptr);
    // Both selects must see the same state of the database, since the group numbers in the labels
    // are positions in the first select's result.
    sqlite3_exec(db, "begin transaction", nullptr, nullptr, nullptr);

    std::string texts;
    std::vector<size_t> groupNames;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select DATA from WPOIGLOUP_V1", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const uint8_t* blob = static_cast<const uint8_t*>(sqlite3_column_blob(statement, 0));
        int32_t length = sqlite3_column_bytes(statement, 0);
        // Every row adds an entry, even one with an empty blob; skipping a row would shift the
        // numbers of all later groups.
        groupNames.push_back(texts.size());
        AppendText(texts, blob, length, 36);
    }
    sqlite3_finalize(statement);

    std::vector<Label> labels;
    int32_t groupCount = static_cast<int32_t>(groupNames.size());
    // Labels of group g are counted in slot g + 1, so that a running sum turns the counts into
    // start positions. The extra slot holds the total.
    std::vector<int32_t> perGroup(groupNames.size() + 1, 0);
    sqlite3_prepare_v2(db, "select DATA from WPOILABEL_V1", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const uint8_t* blob = static_cast<const uint8_t*>(sqlite3_column_blob(statement, 0));
        int32_t length = sqlite3_column_bytes(statement, 0);
        if (length == 0)
            continue;
        Label label;
        label.group = Int32At(blob, length, 21);
        uint32_t flags = static_cast<uint32_t>(Int32At(blob, length, 26));
        // Has to come before any text is appended and before group is used as an index. Labels
        // with either bit of mask 6 set are left out; a flags value of 8 passes, as 8 & 6 is 0.
        if (label.group < 0 || label.group >= groupCount || (flags & 6) != 0)
            continue;
        label.longitude = Int32At(blob, length, 30);
        label.latitude = Int32At(blob, length, 34);
        label.name = texts.size();
        // The name's length varies, so the description can only be found from the offset returned
        // here.
        int32_t next = AppendText(texts, blob, length, 46);
        label.description = texts.size();
        AppendText(texts, blob, length, next);
        labels.push_back(label);
        ++perGroup[label.group + 1];
    }
    sqlite3_finalize(statement);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    // Each group's labels in row order, by one counting pass.
    for (int32_t g = 0; g < groupCount; ++g)
        perGroup[g + 1] += perGroup[g];
    // Label indexes sorted by group. Counts of 2, 0 and 3 become starts 0, 2, 2 and end 5, so the
    // middle group has the empty range 2 to 2.
    std::vector<int32_t> order(labels.size());
    // A separate copy of the starts to advance while filling, because perGroup is needed unchanged
    // as the ranges for printing.
    std::vector<int32_t> next(perGroup.begin(), perGroup.end() - 1);
    for (size_t i = 0; i < labels.size(); ++i)
        order[next[labels[i].group]++] = static_cast<int32_t>(i);

    FILE* file = std::fopen("igo.kml", "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "decode limit: cannot create igo.kml\n");
        return 1;
    }
    // Static because the stream uses it until fclose and a megabyte is large for a stack. setvbuf
    // must precede the first write.
    static char buffer[1 << 20];
    std::setvbuf(file, buffer, _IOFBF, sizeof buffer);
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"
               "<Folder>\r\n"
               "<name>iGO POI</name>\r\n",
               file);
    const char* store = texts.data();
    for (int32_t g = 0; g < groupCount; ++g) {
        std::fprintf(file, "  <Folder>\r\n    <name>%s</name>\r\n", store + groupNames[g]);
        for (int32_t k = perGroup[g]; k < perGroup[g + 1]; ++k) {
            const Label& label = labels[order[k]];
            std::fprintf(file,
                         "    <Placemark>\r\n"
                         "      <name>%s</name>\r\n"
                         "      <description>%s</description>\r\n"
                         "      <Point>\r\n"
                         "        <coordinates>%.6f,%.6f,0</coordinates>\r\n"
                         "      </Point>\r\n"
                         "    </Placemark>\r\n",
                         store + label.name, store + label.description, label.longitude / kUnitsPerDegreeReal,
                         label.latitude / kUnitsPerDegreeReal);
        }
        std::fputs("  </Folder>\r\n", file);
    }
    std::fputs("</Folder>\r\n</kml>\r\n", file);
    // Closing flushes what is still buffered, so a full disk may show up only here.
    if (std::fclose(file) != 0) {
        std::fprintf(stderr, "decode limit: cannot write igo.kml\n");
        return 1;
    }
    return 0;
}
