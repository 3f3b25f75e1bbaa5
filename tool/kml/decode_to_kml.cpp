#include "kml/decode_to_kml.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "db/database_error.h"
#include "file_names.h"
#include "interruption.h"
#include "output_file.h"
#include "process_objects.h"
#include "db/table_rows.h"
#include "text/decimal_degrees.h"
#include "text/text_conversion.h"

namespace {

// SQLITE_NOMEM, kept out of the header like the rest of the library.
const int kOutOfMemory = 7;

// Texts of up to this many units are converted on the stack; a stored text
// has at most 255.
const size_t kLocalTextUnits = 256;

// The bytes at which a text's plain run stops: the terminating zero, markup
// characters, CR, the control characters that XML cannot hold (tab and line
// feed it can), and the lead byte of U+FFFE and U+FFFF. A table: strcspn
// with a set this large is several times slower than with the markup
// characters alone, and most texts hold none of these bytes.
struct TextStopTable {
    bool stops[256];
    constexpr TextStopTable() : stops()
    {
        for (unsigned c = 0; c < 0x20; ++c)
            stops[c] = c != '\t' && c != '\n';
        stops[static_cast<unsigned char>('&')] = true;
        stops[static_cast<unsigned char>('<')] = true;
        stops[static_cast<unsigned char>('>')] = true;
        stops[0xEF] = true;
    }
};

constexpr TextStopTable kTextStops{};

size_t PlainRun(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (!kTextStops.stops[*p])
        ++p;
    return static_cast<size_t>(p - reinterpret_cast<const unsigned char*>(text));
}

const char kReplacementCharacter[] = "\xEF\xBF\xBD";  // U+FFFD

// Names and descriptions stand between tags: the characters that would end
// or break the element are written as references, so that every KML reader,
// the encoder of this tool included, reads the text back as it was. A CR is
// a reference too: a reader turns a literal one into a line feed. Characters
// that no XML document may hold, not even as references, are written as
// U+FFFD and counted in replaced: one of them would make every XML reader
// refuse the whole file.
void WriteXmlText(OutputFile& file, const char* text, uint64_t& replaced)
{
    for (;;) {
        size_t run = PlainRun(text);
        file.Write(text, run);
        text += run;
        unsigned char byte = static_cast<unsigned char>(*text);
        switch (byte) {
        case '&': file.Write("&amp;", 5); break;
        case '<': file.Write("&lt;", 4); break;
        case '>': file.Write("&gt;", 4); break;
        case '\r': file.Write("&#13;", 5); break;
        case 0: return;
        case 0xEF:
            // EF BF BE and EF BF BF are U+FFFE and U+FFFF; any other
            // character with this lead byte is written as it is.
            if (text[1] == '\xBF' && (text[2] == '\xBE' || text[2] == '\xBF')) {
                file.Write(kReplacementCharacter, 3);
                ++replaced;
                text += 2;
            } else {
                file.Write(text, 1);
            }
            break;
        default:
            file.Write(kReplacementCharacter, 3);
            ++replaced;
            break;
        }
        ++text;
    }
}

// An absent text is written as the empty text.
void WriteText(OutputFile& file, const char16_t* text, uint64_t& replaced)
{
    size_t length = 0;
    if (text != nullptr)
        while (length <= kLocalTextUnits && text[length] != 0)
            ++length;
    if (length <= kLocalTextUnits) {
        char converted[3 * kLocalTextUnits + 1];
        Utf16ToUtf8Into(text, length, converted);
        WriteXmlText(file, converted, replaced);
        return;
    }
    char* converted = Utf16ToUtf8(text);
    if (converted == nullptr) {
        file.Fail();
        return;
    }
    WriteXmlText(file, converted, replaced);
    delete[] converted;
}

void WritePlacemark(OutputFile& file, const PoiLabel* label, uint64_t& replaced)
{
    file.Write("    <Placemark>\n      <name>");
    WriteText(file, label->name, replaced);
    file.Write("</name>\n      <description>");
    WriteText(file, label->description, replaced);
    file.Write("</description>\n      <Point>\n");
    // As "%.6f,%.6f" would write them, longitude first.
    static const char start[] = "        <coordinates>";
    static const char end[] = ",0</coordinates>\n      </Point>\n    </Placemark>\n";
    char line[sizeof start + 2 * kMaxDegreesText + sizeof end];
    size_t length = sizeof start - 1;
    std::memcpy(line, start, length);
    length += static_cast<size_t>(FormatDegrees(label->longitude, 6, line + length));
    line[length++] = ',';
    length += static_cast<size_t>(FormatDegrees(label->latitude, 6, line + length));
    std::memcpy(line + length, end, sizeof end - 1);
    length += sizeof end - 1;
    file.Write(line, length);
}

// The positions in labelList of each group's labels, in list order: walking
// the whole list once per group would take groups times labels steps.
class LabelsByGroup {
public:
    LabelsByGroup() : first(nullptr), order(nullptr) {}
    ~LabelsByGroup()
    {
        delete[] first;
        delete[] order;
    }
    LabelsByGroup(const LabelsByGroup&) = delete;
    LabelsByGroup& operator=(const LabelsByGroup&) = delete;

    // False when memory for the index cannot be had.
    bool Build()
    {
        int32_t groups = groupList.Count();
        int32_t labels = labelList.Count();
        first = new (std::nothrow) int32_t[static_cast<size_t>(groups) + 1]();
        order = new (std::nothrow) int32_t[labels > 0 ? static_cast<size_t>(labels) : 1];
        if (first == nullptr || order == nullptr)
            return false;
        for (int32_t k = 0; k < labels; ++k) {
            int32_t group = labelList.At(k)->groupIndex;
            if (group >= 0 && group < groups)
                ++first[group + 1];
        }
        for (int32_t i = 0; i < groups; ++i)
            first[i + 1] += first[i];
        int32_t* next = new (std::nothrow) int32_t[groups > 0 ? static_cast<size_t>(groups) : 1];
        if (next == nullptr)
            return false;
        for (int32_t i = 0; i < groups; ++i)
            next[i] = first[i];
        for (int32_t k = 0; k < labels; ++k) {
            int32_t group = labelList.At(k)->groupIndex;
            if (group >= 0 && group < groups)
                order[next[group]++] = k;
        }
        delete[] next;
        return true;
    }

    int32_t Begin(int32_t group) const { return first[group]; }
    int32_t End(int32_t group) const { return first[group + 1]; }
    int32_t At(int32_t position) const { return order[position]; }

private:
    int32_t* first;  // groups + 1 entries: where each group's run begins in order
    int32_t* order;
};

// The front end cuts this file at its first line that begins with "</Fold",
// which must be the outer folder's closing line: every group folder's lines
// are indented. Returns the number of characters written as U+FFFD.
uint64_t WriteKml(OutputFile& file)
{
    uint64_t replaced = 0;
    file.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<kml xmlns=\"http://earth.google.com/kml/2.0\">\n"
               "<Folder>\n"
               "<name>iGO POI</name>\n");
    LabelsByGroup byGroup;
    bool indexed = byGroup.Build();
    for (int32_t i = 0; i < groupList.Count() && !Interrupted(); ++i) {
        file.Write("  <Folder>\n    <name>");
        WriteText(file, groupList.At(i)->name, replaced);
        file.Write("</name>\n");
        if (indexed) {
            for (int32_t k = byGroup.Begin(i); k < byGroup.End(i) && !Interrupted(); ++k)
                WritePlacemark(file, labelList.At(byGroup.At(k)), replaced);
        } else {
            for (int32_t k = 0; k < labelList.Count() && !Interrupted(); ++k)
                if (labelList.At(k)->groupIndex == i)
                    WritePlacemark(file, labelList.At(k), replaced);
        }
        file.Write("  </Folder>\n");
    }
    file.Write("</Folder>\n</kml>\n");
    return replaced;
}

// Both tables are read in one transaction, so that groups and labels come
// from one state of the database (and the file is locked once, not per row).
int LoadPoiTables()
{
    int code = database.BeginTransaction();
    if (code != 0)
        return code;
    code = LoadGroups();
    if (code == 0)
        code = LoadLabels();
    if (code != 0) {
        database.Rollback();
        return code;
    }
    return database.Commit();
}

}  // namespace

namespace {

int AddGroup(void*, int64_t rowId, const uint8_t* data, int32_t length)
{
    // A row without DATA still takes its place in the list, which is the
    // index that labels refer to; it reads as a group of zeros.
    PoiGroup* group = new (std::nothrow) PoiGroup;
    if (group == nullptr)
        return kOutOfMemory;
    group->ReadFrom(data, length);
    group->rowId = rowId;
    if (groupList.Add(group) < 0) {
        delete group;
        return kOutOfMemory;
    }
    return 0;
}

int AddLabel(void*, int64_t rowId, const uint8_t* data, int32_t length)
{
    // No DATA, no point: nothing could place it.
    if (length <= 0)
        return 0;
    PoiLabel* label = new (std::nothrow) PoiLabel;
    if (label == nullptr)
        return kOutOfMemory;
    label->ReadFrom(data, length);
    label->rowId = rowId;
    // Labels of groups that were not loaded are left out, and so are
    // labels with flag bit 2 or 4 (deleted). A negative group index passes,
    // but no group folder will ever take it.
    if (label->groupIndex >= groupList.Count() || (label->flags & 6) != 0) {
        delete label;
        return 0;
    }
    if (labelList.Add(label) < 0) {
        delete label;
        return kOutOfMemory;
    }
    return 0;
}

}  // namespace

// Each row's DATA comes in the same pass as the row itself: a lookup per row
// would prepare a statement per row, most of a large decode's time.
int LoadGroups()
{
    return ReadAllRowData(tableNames[PoiGroupTable], AddGroup, nullptr);
}

int LoadLabels()
{
    return ReadAllRowData(tableNames[PoiLabelTable], AddLabel, nullptr);
}

int DecodeToKml()
{
    int code = LoadPoiTables();
    if (Interrupted()) {
        ReportInterruption("igo.kml");
        return 0;
    }
    if (code != 0) {
        ReportDatabaseError(code);
        return 0;
    }
    OutputFile file;
    if (!file.Open(ResolveFileName("igo.kml"))) {
        std::printf("Unable to write igo.kml\n");
        return 0;
    }
    // An interrupted write stops early; the file is then discarded.
    uint64_t replaced = WriteKml(file);
    if (Interrupted()) {
        file.Discard();
        ReportInterruption("igo.kml");
        return 0;
    }
    if (!file.Commit()) {
        std::printf("Unable to write igo.kml\n");
        return 0;
    }
    if (replaced > 0)
        std::printf("Replaced %" PRIu64 " characters that XML cannot hold with U+FFFD\n", replaced);
    return 1;
}
