#include "kml/decode_to_kml.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "messages.h"
#include "platform/file_names.h"
#include "platform/interruption.h"
#include "output_command.h"
#include "output_file.h"
#include "poi_tables/labels_by_group.h"
#include "poi_tables/load_poi_tables.h"
#include "process_objects.h"
#include "text/decimal_degrees.h"
#include "text/text_conversion.h"
#include "xml/xml_escape.h"

namespace {

// Texts of up to this many units are converted on the stack; a stored text
// has at most 255.
const size_t kLocalTextUnits = 256;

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
    static const char kStart[] = "        <coordinates>";
    static const char kEnd[] = ",0</coordinates>\n      </Point>\n    </Placemark>\n";
    char line[sizeof kStart + 2 * kMaxDegreesText + sizeof kEnd];
    size_t length = sizeof kStart - 1;
    std::memcpy(line, kStart, length);
    length += static_cast<size_t>(FormatDegrees(label->longitude, 6, line + length));
    line[length++] = ',';
    length += static_cast<size_t>(FormatDegrees(label->latitude, 6, line + length));
    std::memcpy(line + length, kEnd, sizeof kEnd - 1);
    length += sizeof kEnd - 1;
    file.Write(line, length);
}

// The front end cuts this file at its first line that begins with "</Fold",
// which must be the outer folder's closing line: every group folder's lines
// are indented. Returns the number of characters written as U+FFFD.
uint64_t WriteKml(OutputFile& file, const LabelsByGroup& byGroup)
{
    uint64_t replaced = 0;
    file.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<kml xmlns=\"http://earth.google.com/kml/2.0\">\n"
               "<Folder>\n"
               "<name>iGO POI</name>\n");
    for (int32_t i = 0; i < groupList.Count() && !Interrupted(); ++i) {
        file.Write("  <Folder>\n    <name>");
        WriteText(file, groupList.At(i)->name, replaced);
        file.Write("</name>\n");
        for (int32_t k = byGroup.Begin(i); k < byGroup.End(i) && !Interrupted(); ++k)
            WritePlacemark(file, labelList.At(byGroup.At(k)), replaced);
        file.Write("  </Folder>\n");
    }
    file.Write("</Folder>\n</kml>\n");
    return replaced;
}

// The POI tables as igo.kml. LoadPoiTables reads in a transaction of its own.
class DecodeCommand : public OutputCommand {
public:
    DbResult Read() override { return LoadPoiTables(&byGroup); }
    DbResult Write(OutputFile& file) override
    {
        replaced = WriteKml(file, byGroup);
        return DbResult();
    }

    LabelsByGroup byGroup;
    uint64_t replaced = 0;
};

}  // namespace

bool DecodeToKml()
{
    DecodeCommand command;
    if (!RunOutputCommand(command, kKmlFile, KmlWriteFailedMessage, nullptr))
        return false;
    if (command.replaced > 0)
        std::printf(CharactersReplacedMessage, command.replaced);
    return true;
}
