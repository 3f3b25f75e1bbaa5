#include "gpx/export_tracks.h"

#include <cstdio>
#include <cstring>

#include "database_error.h"
#include "db/table_rows.h"
#include "db/transaction.h"
#include "gpx/utc_time.h"
#include "messages.h"
#include "output_command.h"
#include "output_file.h"
#include "platform/file_names.h"
#include "platform/interruption.h"
#include "process_objects.h"
#include "records/little_endian.h"
#include "text/decimal_degrees.h"

namespace {

// A track point: time, longitude, latitude, each a little-endian signed
// 32-bit integer.
const int32_t kPointSize = 12;

int32_t ReadInt32(const uint8_t* bytes)
{
    return static_cast<int32_t>(LoadLittleEndian32(bytes));
}

// Appends the literal text to the line buffer at length; returns the new length.
template <size_t N>
size_t Append(char* line, size_t length, const char (&text)[N])
{
    std::memcpy(line + length, text, N - 1);
    return length + N - 1;
}

void WriteTrack(OutputFile& file, const uint8_t* data, int32_t length)
{
    file.Write("<trk>\n<trkseg>\n");
    int32_t previousTime = 0;
    for (int32_t offset = 0; length - offset >= kPointSize && !Interrupted(); offset += kPointSize) {
        const uint8_t* point = data + offset;
        int32_t time = ReadInt32(point);
        // A jump of more than 2 seconds starts a new segment; a point with
        // time 0 counts as no predecessor. The difference is a signed 32-bit
        // one, wrapping rather than overflowing.
        int32_t gap = static_cast<int32_t>(static_cast<uint32_t>(time) - static_cast<uint32_t>(previousTime));
        if (previousTime != 0 && gap > 2)
            file.Write("</trkseg><trkseg>\n");
        previousTime = time;
        // The lines of "<trkpt lat=\"%.8f\" lon=\"%.8f\">\n", then
        // "<time>%4d-%02d-%02dT%02d:%02d:%02dZ</time>\n", then "</trkpt>\n",
        // formatted without printf: a track can have millions of points.
        char lines[160];
        size_t lineLength = Append(lines, 0, "<trkpt lat=\"");
        lineLength += static_cast<size_t>(FormatDegrees(ReadInt32(point + 8), 8, lines + lineLength));
        lineLength = Append(lines, lineLength, "\" lon=\"");
        lineLength += static_cast<size_t>(FormatDegrees(ReadInt32(point + 4), 8, lines + lineLength));
        lineLength = Append(lines, lineLength, "\">\n");
        if (time >= 0) {
            lineLength = Append(lines, lineLength, "<time>");
            lineLength += static_cast<size_t>(FormatUtcTime(UtcFromSeconds(time), lines + lineLength));
            lineLength = Append(lines, lineLength, "</time>\n");
        }
        lineLength = Append(lines, lineLength, "</trkpt>\n");
        file.Write(lines, lineLength);
    }
    file.Write("</trkseg>\n</trk>\n");
}

// Reads the tracks and writes them into file; 0, or the database's result
// code of a failure.
DbResult WriteTracks(OutputFile& file, const PtrList<RowInfo>& rows)
{
    const char* table = kTableNames[TrackTable];
    file.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<gpx xmlns=\"http://www.topografix.com/GPX/1/0\"\n"
               "  version=\"1.0\" creator=\"lumtra\"\n"
               "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
               "  xsi:schemaLocation=\"http://www.topografix.com/GPX/1/0 "
               "http://www.topografix.com/GPX/1/0/gpx.xsd\">\n");
    for (int32_t i = 0; i < rows.Count() && !Interrupted(); ++i) {
        uint8_t* data = nullptr;
        int32_t length = 0;
        int code = database.ReadData(table, rows.At(i)->rowId, &data, &length);
        if (code != 0)
            return code;
        // A row without points is no track.
        if (length > 0)
            WriteTrack(file, data, length);
        delete[] data;
    }
    file.Write("</gpx>\n");
    return DbResult();
}

// The track table as igo.gpx: its rows selected, then each row's DATA read.
class TracksCommand : public OutputCommand {
public:
    DbResult Read() override { return SelectAllRows(database, kTableNames[TrackTable], &rows); }
    DbResult Write(OutputFile& file) override { return WriteTracks(file, rows); }

    PtrList<RowInfo> rows;
};

}  // namespace

bool ExportTracks()
{
    // One read transaction: the rows selected are still there when their
    // DATA is read, even if the navigation software writes meanwhile. The
    // transaction is rolled back on every way out but a commit.
    Transaction transaction(database);
    int code = transaction.Begin();
    if (code != 0) {
        ReportDatabaseError(code);
        return false;
    }
    TracksCommand command;
    return RunOutputCommand(command, kGpxFile, GpxWriteFailedMessage, &transaction);
}
