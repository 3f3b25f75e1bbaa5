// Command t end to end: a TRACKS_V1 table built here, the built lumtra run in
// a temporary directory, the igo.gpx it writes compared byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/record_database.h"
#include "file_bytes.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

// Appends the low byte first whatever the host's byte order: 100 becomes 64 00 00 00 in hex. The
// shifts work on the unsigned value, so negative numbers keep their bit pattern and -1 becomes FF
// FF FF FF.
void AppendLe32(std::string& bytes, int32_t value)
{
    uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(bits >> shift & 0xFF));
}

// One stored track point, 12 bytes in a blob. Coordinates are in units of 1/8388608 degree, and
// longitude comes before latitude, the reverse of the order in the GPX file.
struct Point {
    int32_t time;
    int32_t longitude;
    int32_t latitude;
};

// Joins the points with no count or separator, so the blob's length alone tells how many there
// are: 36 bytes are three points.
std::string Points(std::initializer_list<Point> points)
{
    std::string bytes;
    for (const Point& p : points) {
        AppendLe32(bytes, p.time);
        AppendLe32(bytes, p.longitude);
        AppendLe32(bytes, p.latitude);
    }
    return bytes;
}

// Rows of TRACKS_V1, in ROWID order; nullopt for a NULL DATA.
using Rows = std::vector<std::optional<std::string>>;

// Creates igo.db with one inserted row per element, numbered from 1. It returns void because
// ASSERT_EQ leaves the function with a plain return. The db object is gone before a test starts
// the tool on the same file.
void BuildTrackDatabase(const TempDir& dir, const Rows& rows)
{
    RecordDatabase db;
    std::string path = dir.File("igo.db");
    ASSERT_EQ(db.Open(std::u16string(path.begin(), path.end()).c_str()), 0);
    ASSERT_EQ(db.CreateTable("TRACKS_V1"), 0);
    const uint8_t header[4] = {1, 2, 3, 4};
    for (const std::optional<std::string>& data : rows) {
        // A NULL DATA is passed as a null pointer, an empty one as a valid pointer with length 0,
        // so the two reach InsertRow as different cases.
        const uint8_t* bytes = data ? reinterpret_cast<const uint8_t*>(data->data()) : nullptr;
        int32_t length = data ? static_cast<int32_t>(data->size()) : 0;
        ASSERT_EQ(db.InsertRow("TRACKS_V1", 0, 0, header, 4, bytes, length, nullptr), 0);
    }
}

// Kept with plain line feeds. The tests join it with the expected body and pass the whole through
// Crlf before comparing.
const std::string kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/0\"\n"
    "  version=\"1.0\" creator=\"lumtra\"\n"
    "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
    "  xsi:schemaLocation=\"http://www.topografix.com/GPX/1/0 http://www.topografix.com/GPX/1/0/gpx.xsd\">\n";

// One point's lines, for the cases whose subject is not the point format.
std::string TrackPoint(const std::string& lat, const std::string& lon, const std::string& time)
{
    // The arguments are in the order of the file, latitude first, not in that of Point.
    std::string lines = "<trkpt lat=\"" + lat + "\" lon=\"" + lon + "\">\n";
    // An empty time stands for a point whose time is negative, for which no time line is written.
    if (!time.empty())
        lines += "<time>" + time + "</time>\n";
    return lines + "</trkpt>\n";
}

TEST(ExportTracks, WritesTheHeaderAndEveryPointLineForLine)
{
    TempDir dir;
    // In units of 1/8388608 degree, 8388608 is 1, -4194304 is -0.5 and 12345678 is 1.47171950
    // after rounding to eight decimals. The times 100, 102 and 105 give one gap on each side of
    // the segment limit.
    BuildTrackDatabase(dir, {Points({{100, -8388608, 8388608}, {102, 0, 0}, {105, 12345678, -4194304}})});
    ToolRun run = RunTool({"t"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    // Latitude comes first; a jump of 3 seconds starts a segment, one of 2 does not.
    EXPECT_EQ(ReadFileBytes(dir.File("igo.gpx")), Crlf(kHeader +
                                                        "<trk>\n"
                                                        "<trkseg>\n"
                                                        "<trkpt lat=\"1.00000000\" lon=\"-1.00000000\">\n"
                                                        "<time>1970-01-01T00:01:40Z</time>\n"
                                                        "</trkpt>\n"
                                                        "<trkpt lat=\"0.00000000\" lon=\"0.00000000\">\n"
                                                        "<time>1970-01-01T00:01:42Z</time>\n"
                                                        "</trkpt>\n"
                                                        "</trkseg><trkseg>\n"
                                                        "<trkpt lat=\"-0.50000000\" lon=\"1.47171950\">\n"
                                                        "<time>1970-01-01T00:01:45Z</time>\n"
                                                        "</trkpt>\n"
                                                        "</trkseg>\n"
                                                        "</trk>\n"
                                                        "</gpx>\n"));
    // The listing also shows that the run leaves no temporary file behind.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"igo.db", "igo.gpx"}));
}

TEST(ExportTracks, SplitsSegmentsAndSkipsRowsWithoutPoints)
{
    // Two whole points take 24 bytes, and the six 0xFF bytes after them are half a point. If they
    // were read, a third point would appear in the output.
    std::string thirtyBytes = Points({{10, 0, 0}, {11, 0, 0}}) + std::string(6, '\xFF');
    // The body is only what stands between the header and the closing gpx tag, so an empty table
    // has an empty body.
    struct Case {
        const char* what;
        Rows rows;
        std::string body;
    };
    const std::string zero = "0.00000000";
    // The gap is the later time minus the earlier, and it splits when above 2: 105 to 100 is -5
    // and stays together, -1 to 10 is 11 and splits. From 0 to 50 there is no split, since time 0
    // counts as no previous point. For the dates, 951827696 falls on a leap day and 2147483647 is
    // the largest time the field holds.
    const Case cases[] = {
        {"a time going backwards keeps the segment",
         {Points({{105, 0, 0}, {100, 0, 0}})},
         "<trk>\n<trkseg>\n" + TrackPoint(zero, zero, "1970-01-01T00:01:45Z") +
             TrackPoint(zero, zero, "1970-01-01T00:01:40Z") + "</trkseg>\n</trk>\n"},
        {"a point at time 0 is no predecessor",
         {Points({{0, 0, 0}, {50, 0, 0}})},
         "<trk>\n<trkseg>\n" + TrackPoint(zero, zero, "1970-01-01T00:00:00Z") +
             TrackPoint(zero, zero, "1970-01-01T00:00:50Z") + "</trkseg>\n</trk>\n"},
        {"a negative time has no time line but is a predecessor",
         {Points({{-1, 0, 0}, {10, 0, 0}})},
         "<trk>\n<trkseg>\n" + TrackPoint(zero, zero, "") + "</trkseg><trkseg>\n" +
             TrackPoint(zero, zero, "1970-01-01T00:00:10Z") + "</trkseg>\n</trk>\n"},
        {"times are UTC calendar dates",
         {Points({{951827696, 0, 0}, {2147483647, 0, 0}})},
         "<trk>\n<trkseg>\n" + TrackPoint(zero, zero, "2000-02-29T12:34:56Z") + "</trkseg><trkseg>\n" +
             TrackPoint(zero, zero, "2038-01-19T03:14:07Z") + "</trkseg>\n</trk>\n"},
        {"bytes after the last whole point are ignored",
         {thirtyBytes},
         "<trk>\n<trkseg>\n" + TrackPoint(zero, zero, "1970-01-01T00:00:10Z") +
             TrackPoint(zero, zero, "1970-01-01T00:00:11Z") + "</trkseg>\n</trk>\n"},
        {"a blob shorter than a point is an empty track", {std::string(5, '\x01')}, "<trk>\n<trkseg>\n</trkseg>\n</trk>\n"},
        {"NULL and empty DATA are no track",
         {std::nullopt, std::string(), Points({{1, 0, 0}}), std::nullopt},
         "<trk>\n<trkseg>\n" + TrackPoint(zero, zero, "1970-01-01T00:00:01Z") + "</trkseg>\n</trk>\n"},
        {"an empty table", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so a file left by the case before cannot make this one
        // pass.
        TempDir dir;
        BuildTrackDatabase(dir, c.rows);
        ToolRun run = RunTool({"t"}, dir.Path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(ReadFileBytes(dir.File("igo.gpx")), Crlf(kHeader + c.body + "</gpx>\n"));
    }
}

// SQLite's ROWIDs are 64-bit: each track is read again by its own ROWID,
// never by a value cut to 32 bits (which names another row, or none).
TEST(ExportTracks, ExportsEveryTrackOnceWhateverItsRowId)
{
    struct Case {
        std::vector<int64_t> rowIds;
    };
    // 4294967301 is 2^32 + 5, so cut to 32 bits it would name row 5 and export that track twice.
    // 2147483648 is 2^31 and would turn into a negative number that names no row. The last case
    // puts both beside an ordinary id.
    const Case cases[] = {
        {{5, 4294967301}},
        {{2147483648}},
        {{5, 2147483648, 4294967301}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string body;
        Rows rows;
        for (size_t i = 0; i < c.rowIds.size(); ++i) {
            // Times of 10, 20 and 30 make each track recognisable in the output, so a repeated or
            // missing one shows. They also fit the two digits for seconds that the expected text
            // is built with.
            int32_t time = static_cast<int32_t>(10 * (i + 1));
            rows.push_back(Points({{time, 0, 0}}));
            body += "<trk>\n<trkseg>\n" + TrackPoint("0.00000000", "0.00000000", "1970-01-01T00:00:" +
                                                        std::to_string(time) + "Z") +
                    "</trkseg>\n</trk>\n";
        }
        BuildTrackDatabase(dir, rows);
        {
            // The rows were inserted as 1, 2, ...; renumbered from the last so
            // that no new ROWID meets an old one.
            RecordDatabase db;
            // The second connection lives only in this block, so it is gone before the tool opens
            // the file.
            std::string path = dir.File("igo.db");
            ASSERT_EQ(db.Open(std::u16string(path.begin(), path.end()).c_str()), 0);
            // Testing i before lowering it lets the unsigned counter reach 0 and stop. With three
            // ids, row 3 becomes 4294967301, then row 2 becomes 2147483648, then row 1 becomes 5.
            for (size_t i = c.rowIds.size(); i-- > 0;) {
                std::string sql = "update TRACKS_V1 set ID=" + std::to_string(c.rowIds[i]) +
                                  " where ID=" + std::to_string(i + 1);
                ASSERT_EQ(db.Execute(sql.c_str()), 0);
            }
        }
        SCOPED_TRACE(std::to_string(c.rowIds.back()));
        ToolRun run = RunTool({"t"}, dir.Path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(ReadFileBytes(dir.File("igo.gpx")), Crlf(kHeader + body + "</gpx>\n"));
    }
}

TEST(ExportTracks, ReadsAMissingTableAsNoTracks)
{
    TempDir dir;
    // No igo.db was built either, so the export has to succeed without a database file made
    // beforehand.
    ToolRun run = RunTool({"t"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(ReadFileBytes(dir.File("igo.gpx")), Crlf(kHeader + "</gpx>\n"));
}

TEST(ExportTracks, WritesAFileThatTheGpx10SchemaAccepts)
{
#ifdef _WIN32
    GTEST_SKIP() << "xmllint is a Linux program; the file has the same bytes as the Linux build writes";
#endif
    TempDir dir;
    // The largest product, 180 * 8388608 = 1509949440, still fits in 32 bits.
    const int32_t north = 90 * 8388608;
    const int32_t east = 180 * 8388608;
    // Covers the forms the schema has to accept: coordinates at both ends of their range, the
    // smallest steps from zero, a split segment, a point without a time, a track with an empty
    // segment and a second track with points.
    BuildTrackDatabase(dir, {Points({{1000, east, north}, {1001, -east, -north}, {2000, 1, -1}, {-5, 0, 0}}),
                             std::string(5, '\0'), Points({{1600000000, 76543210, 345678901}})});
    ASSERT_EQ(RunTool({"t"}, dir.Path()).exitCode, 0);
    // Runs in the test's directory, which is why igo.gpx is given without a path.
    ToolRun check = RunProgram("/usr/bin/xmllint",
                               {"--noout", "--schema", std::string(LUMTRA_TEST_DATA) + "/gpx10.xsd", "igo.gpx"},
                               dir.Path());
    EXPECT_EQ(check.exitCode, 0) << ReadFileBytes(dir.File("igo.gpx"));
}

// Content the export cannot produce, so finding it afterwards proves the file was not replaced,
// and its absence that it was.
const char kOldGpx[] = "old igo.gpx\r\n";

TEST(ExportTracks, KeepsTheOldFileWhenTheDatabaseCannotBeRead)
{
    {
        TempDir dir;
        // 4096 bytes without SQLite's file header, which SQLite reports as code 26 once it reads
        // the file.
        WriteFileBytes(dir.File("igo.db"), std::string(4096, 'x'));
        WriteFileBytes(dir.File("igo.gpx"), kOldGpx);
        ToolRun run = RunTool({"t"}, dir.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, "Database error: file is not a database (code 26)\n");
        EXPECT_EQ(ReadFileBytes(dir.File("igo.gpx")), kOldGpx);
    }
    {
        // The table exists but is not of the tool's layout.
        TempDir dir;
        {
            RecordDatabase db;
            std::string path = dir.File("igo.db");
            ASSERT_EQ(db.Open(std::u16string(path.begin(), path.end()).c_str()), 0);
            // The name exists but the columns do not, so the query fails. This must be an error,
            // unlike a missing table, which counts as no tracks.
            ASSERT_EQ(db.Execute("CREATE TABLE TRACKS_V1(X)"), 0);
        }
        WriteFileBytes(dir.File("igo.gpx"), kOldGpx);
        ToolRun run = RunTool({"t"}, dir.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, "Database error: no such column: F1 (code 1)\n");
        EXPECT_EQ(ReadFileBytes(dir.File("igo.gpx")), kOldGpx);
    }
}

TEST(ExportTracks, KeepsTheOldFileWhenWritingFails)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file-size limit";
#endif
    TempDir dir;
    std::string points;
    // One second apart, the points form a single segment. Each takes over 80 characters in the
    // file, so 200 of them make more than 16,000 bytes.
    for (int32_t i = 0; i < 200; ++i)
        points += Points({{1000 + i, i, i}});
    // The database is built by the test process, outside the limit, which is set for the tool's
    // run alone.
    BuildTrackDatabase(dir, {points});
    WriteFileBytes(dir.File("igo.gpx"), kOldGpx);
    // A file-size limit of 1 KiB, far below the file's size.
    ToolRun run = RunToolWithFileSizeLimit("t", 2, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "Unable to write igo.gpx\n");
    EXPECT_EQ(ReadFileBytes(dir.File("igo.gpx")), kOldGpx);
    // A failed write must also remove whatever it had begun: only the two files from before the
    // run may remain.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"igo.db", "igo.gpx"}));
}

TEST(ExportTracks, ReplacesAnExistingFileWhoseNameDiffersInCase)
{
    TempDir dir;
    WriteFileBytes(dir.File("iGO.gpx"), kOldGpx);
    ASSERT_EQ(RunTool({"t"}, dir.Path()).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir.File("iGO.gpx")), Crlf(kHeader + "</gpx>\n"));
    // The new content stands under the old spelling, with no second igo.gpx beside it. This test
    // builds no database, so the igo.db listed here comes from the run itself.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"iGO.gpx", "igo.db"}));
}

}  // namespace
