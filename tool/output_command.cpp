/*
 * Takes a command from database to finished file, with the rename in file.Commit last, so that an
 * earlier failure leaves the old file as it was.
 */
#include "output_command.h"

#include <cstdio>

#include "database_error.h"
#include "db/transaction.h"
#include "output_file.h"
#include "platform/file_names.h"
#include "platform/interruption.h"

bool RunOutputCommand(OutputCommand& command, const char* fileName, const char* writeFailedMessage,
                      Transaction* readTransaction)
{
    DbResult read = command.Read();
    // Tested before read.Ok(), so that a read cut short by the interruption is not reported as a
    // database error.
    if (Interrupted())
        return false;
    if (!read.Ok()) {
        ReportDatabaseError(read);
        return false;
    }
    OutputFile file;
    if (!file.Open(ResolveFileName(fileName))) {
        std::fputs(writeFailedMessage, stdout);
        return false;
    }
    // An interrupted write stops early; the file is then discarded.
    DbResult written = command.Write(file);
    if (Interrupted()) {
        file.Discard();
        return false;
    }
    if (written.Ok() && readTransaction != nullptr)
        written = readTransaction->Commit();
    if (!written.Ok()) {
        file.Discard();
        ReportDatabaseError(written);
        return false;
    }
    // A failed disk write shows only here, since OutputFile keeps it in a flag; Commit then
    // removes the temporary file itself.
    if (!file.Commit()) {
        std::fputs(writeFailedMessage, stdout);
        return false;
    }
    return true;
}
