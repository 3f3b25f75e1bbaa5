#ifndef LUMTRA_OUTPUT_COMMAND_H
#define LUMTRA_OUTPUT_COMMAND_H

#include "db/db_result.h"

class OutputFile;
class Transaction;

// A command that writes one file whole from igo.db (d, t): what it reads and
// what it writes; RunOutputCommand is the rest.
class OutputCommand {
public:
    virtual ~OutputCommand() = default;
    // Reads what the file is made of. A request to end the run may stop it.
    virtual DbResult Read() = 0;
    // Writes the file; stops early when interrupted.
    virtual DbResult Write(OutputFile& file) = 0;
};

// The commands' one frame: read, stop on an interruption, report a failed
// read, open fileName (ResolveFileName), write, stop on an interruption,
// commit readTransaction (when there is one, so that the read saw one state
// of the database throughout), put the file in place. Every failure prints
// its one message, writeFailedMessage for the output file, and leaves no
// file; an interruption prints nothing, the command line reports it. True
// once the file is in place.
bool RunOutputCommand(OutputCommand& command, const char* fileName, const char* writeFailedMessage,
                      Transaction* readTransaction);

#endif
