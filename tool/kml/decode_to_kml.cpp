#include "kml/decode_to_kml.h"

#include <cstdio>
#include <new>

#include "db/database_error.h"
#include "file_names.h"
#include "output_file.h"
#include "process_objects.h"
#include "table_rows.h"
#include "text/text_conversion.h"

namespace {

// SQLITE_NOMEM, kept out of the header like the rest of the library.
const int kOutOfMemory = 7;

// Coordinates are stored in units of 2^-23 degree.
const double kUnitsPerDegree = 8388608.0;

// Names and descriptions stand between tags: the characters that would end
// or break the element are written as references, so that every KML reader,
// the encoder of this tool included, reads the text back as it was.
void WriteXmlText(OutputFile& file, const char* text)
{
    const char* run = text;
    for (const char* p = text;; ++p) {
        const char* reference;
        switch (*p) {
        case '&': reference = "&amp;"; break;
        case '<': reference = "&lt;"; break;
        case '>': reference = "&gt;"; break;
        case '\0': file.Write(run, static_cast<size_t>(p - run)); return;
        default: continue;
        }
        file.Write(run, static_cast<size_t>(p - run));
        file.Write(reference);
        run = p + 1;
    }
}

// An absent text is written as the empty text.
void WriteText(OutputFile& file, const char16_t* text)
{
    char* converted = Utf16ToUtf8(text);
    if (converted == nullptr) {
        file.Fail();
        return;
    }
    WriteXmlText(file, converted);
    delete[] converted;
}

// The front end cuts this file at its first line that begins with "</Fold",
// which must be the outer folder's closing line: every group folder's lines
// are indented.
void WriteKml(OutputFile& file)
{
    file.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<kml xmlns=\"http://earth.google.com/kml/2.0\">\n"
               "<Folder>\n"
               "<name>iGO POI</name>\n");
    for (int32_t i = 0; i < groupList.Count(); ++i) {
        file.Write("  <Folder>\n    <name>");
        WriteText(file, groupList.At(i)->name);
        file.Write("</name>\n");
        for (int32_t k = 0; k < labelList.Count(); ++k) {
            const PoiLabel* label = labelList.At(k);
            if (label->groupIndex != i)
                continue;
            file.Write("    <Placemark>\n      <name>");
            WriteText(file, label->name);
            file.Write("</name>\n      <description>");
            WriteText(file, label->description);
            file.Write("</description>\n      <Point>\n");
            file.Print("        <coordinates>%.6f,%.6f,0</coordinates>\n", label->longitude / kUnitsPerDegree,
                       label->latitude / kUnitsPerDegree);
            file.Write("      </Point>\n    </Placemark>\n");
        }
        file.Write("  </Folder>\n");
    }
    file.Write("</Folder>\n</kml>\n");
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

int LoadGroups()
{
    const char* table = tableNames[PoiGroupTable];
    PtrList<RowInfo> rows;
    int code = SelectAllRows(table, &rows);
    if (code != 0)
        return code;
    for (int32_t i = 0; i < rows.Count(); ++i) {
        int32_t rowId = rows.At(i)->rowId;
        uint8_t* data = nullptr;
        int32_t length = 0;
        code = database.ReadData(table, rowId, &data, &length);
        if (code != 0)
            return code;
        // A row without DATA still takes its place in the list, which is the
        // index that labels refer to; it reads as a group of zeros.
        PoiGroup* group = new (std::nothrow) PoiGroup;
        if (group == nullptr) {
            delete[] data;
            return kOutOfMemory;
        }
        group->ReadFrom(data, length);
        delete[] data;
        group->rowId = rowId;
        if (groupList.Add(group) < 0) {
            delete group;
            return kOutOfMemory;
        }
    }
    return 0;
}

int LoadLabels()
{
    const char* table = tableNames[PoiLabelTable];
    PtrList<RowInfo> rows;
    int code = SelectAllRows(table, &rows);
    if (code != 0)
        return code;
    for (int32_t i = 0; i < rows.Count(); ++i) {
        int32_t rowId = rows.At(i)->rowId;
        uint8_t* data = nullptr;
        int32_t length = 0;
        code = database.ReadData(table, rowId, &data, &length);
        if (code != 0)
            return code;
        // No DATA, no point: nothing could place it.
        if (length <= 0) {
            delete[] data;
            continue;
        }
        PoiLabel* label = new (std::nothrow) PoiLabel;
        if (label == nullptr) {
            delete[] data;
            return kOutOfMemory;
        }
        label->ReadFrom(data, length);
        delete[] data;
        label->rowId = rowId;
        // Labels of groups that were not loaded are left out, and so are
        // labels with flag bit 2 or 4 (deleted). A negative group index passes,
        // but no group folder will ever take it.
        if (label->groupIndex >= groupList.Count() || (label->flags & 6) != 0) {
            delete label;
            continue;
        }
        if (labelList.Add(label) < 0) {
            delete label;
            return kOutOfMemory;
        }
    }
    return 0;
}

int DecodeToKml()
{
    int code = LoadPoiTables();
    if (code != 0) {
        ReportDatabaseError(code);
        return 0;
    }
    OutputFile file;
    // Failing to open has never had a message.
    if (!file.Open(ResolveFileName("igo.kml")))
        return 0;
    WriteKml(file);
    if (!file.Commit()) {
        std::printf("Unable to write igo.kml\n");
        return 0;
    }
    return 1;
}
