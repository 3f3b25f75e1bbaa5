#ifndef LUMTRA_COMMAND_LINE_H
#define LUMTRA_COMMAND_LINE_H

// A command routine: true for success, false for failure.
typedef bool (*CommandRoutine)();

struct CommandSet {
    CommandRoutine decode;  // d
    CommandRoutine encode;  // e
    CommandRoutine tracks;  // t
};

// The tool's main: checks the command letter (printing the usage text when it
// is missing or unknown), opens igo.db in the working directory, seeds the
// generator and runs one command. Returns the process exit code: 0 when the
// command succeeded, 1 otherwise.
int RunCommandLine(int argc, char* argv[], const CommandSet& commands);

#endif
