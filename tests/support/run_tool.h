#ifndef LUMTRA_TESTS_RUN_TOOL_H
#define LUMTRA_TESTS_RUN_TOOL_H

#include <string>
#include <vector>

struct ToolRun {
    int exitCode = -1;   // -1 when the process did not exit normally
    int signal = 0;      // the signal that ended it, if any
    std::string output;  // everything written to standard output
};

// The built lumtra (from the environment variable LUMTRA_BIN).
std::string ToolPath();

// Runs program with args in directory and waits for it. argv[0] is
// argv0 when given, else program (on Windows the first word of the command
// line). Standard error is inherited. A program that cannot be started gives
// exit code 127 on Linux, -1 on Windows. On Windows the output is read as in
// text mode, CR LF as a line feed.
ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& directory, const std::string& argv0 = "");

// Runs the built lumtra with args in directory.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& directory);

// Runs the built lumtra with the one argument letter under the shell's
// file-size limit "ulimit -f blocks" (512-byte blocks for Debian's sh), with
// SIGXFSZ ignored so that the write itself fails: a write failure that works
// for root too. Linux only (Windows has no such limit; it throws there).
ToolRun RunToolWithFileSizeLimit(const std::string& letter, int blocks, const std::string& directory);

#endif
