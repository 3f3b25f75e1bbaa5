#include "db/database_error.h"

#include <cstdio>

#include "db/record_database.h"

void ReportDatabaseError(int code, const char* suffix)
{
    std::printf("Database error: %s (code %d)%s\n", RecordDatabase::ErrorText(code), code, suffix);
}
