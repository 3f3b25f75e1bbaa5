#include "database_error.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

// The tool's own reasons keep the words and numbers that users and the front
// end have always read for them; out of memory has no run that reaches it.
// The process-wide database is not open here, so FailureText gives SQLite's
// generic text of each code.
TEST(ReportDatabaseError, PrintsEachReasonAsItsSqliteCodeReads)
{
    const struct {
        DbResult result;
        const char* table;  // for a result of NotATable, with kind
        const char* kind;
        const char* suffix;
        const char* printed;
    } cases[] = {
        {SQLITE_BUSY, nullptr, nullptr, "", "Database error: database is locked (code 5)\n"},
        {StopReason::OutOfMemory, nullptr, nullptr, "", "Database error: out of memory (code 7)\n"},
        {StopReason::Interrupted, nullptr, nullptr, "", "Database error: interrupted (code 9)\n"},
        {StopReason::DamagedSchema, nullptr, nullptr, "; igo.db was not changed",
         "Database error: database disk image is malformed (code 11); igo.db was not changed\n"},
        {StopReason::NotATable, "WPOIGLOUP_V1", "view", "",
         "Database error: WPOIGLOUP_V1 in igo.db is a view, not a table\n"},
        {StopReason::NotATable, "TRACKS_V1", "index", "; igo.db was not changed",
         "Database error: TRACKS_V1 in igo.db is an index, not a table; igo.db was not changed\n"},
    };
    for (const auto& c : cases) {
        DbResult result = c.table != nullptr ? DbResult::NotATable(c.table, c.kind) : c.result;
        EXPECT_EQ(result.Reason(), c.result.Reason());
        testing::internal::CaptureStdout();
        ReportDatabaseError(result, c.suffix);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    }
}

}  // namespace
