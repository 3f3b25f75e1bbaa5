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

namespace {

// Texts of up to this many units are converted on the stack; a stored text
// has at most 255.
const size_t kLocalTextUnits = 256;

// The bytes at which a text's plain run stops: the terminating zero, markup
// characters, CR, the control characters that XML cannot hold (tab and line
// feed it can), the lead byte of U+FFFE and U+FFFF, and the lead byte of the
// 3-byte forms of surrogates. A table: strcspn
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
        stops[0xED] = true;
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

// The references of the white space that a reader leaves out before a
// text's first character (the other white space bytes are no XML
// characters).
const char* LeadingSpaceReference(char c)
{
    switch (c) {
    case ' ': return "&#32;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    default: return nullptr;
    }
}

// Names and descriptions stand between tags: the characters that would end
// or break the element are written as references, so that every KML reader,
// the encoder of this tool included, reads the text back as it was. A CR is
// a reference too: a reader turns a literal one into a line feed; so is the
// white space that begins a text, which a reader leaves out when literal.
// Characters that no XML document may hold, not even as references, are
// written as U+FFFD and counted in replaced: one of them would make every XML
// reader refuse the whole file. A lone surrogate is one of them: its 3-byte
// form is no UTF-8.
void WriteXmlText(OutputFile& file, const char* text, uint64_t& replaced)
{
    while (const char* reference = LeadingSpaceReference(*text)) {
        file.Write(reference);
        ++text;
    }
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
        case 0xED:
            // ED A0-BF starts a surrogate; ED 80-9F the characters below it.
            if (static_cast<unsigned char>(text[1]) >= 0xA0 && static_cast<unsigned char>(text[1]) <= 0xBF &&
                text[2] != '\0') {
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
