#ifndef LUMTRA_TESTS_TOOL_PROCESS_H
#define LUMTRA_TESTS_TOOL_PROCESS_H

#include <string>

#include <windows.h>

// A Windows process started with a command line of the test's choosing, its
// standard output on a pipe, read as raw bytes (CR LF as written), so that a
// test can watch a run, stop it at a moment of its choosing or see the bytes
// a console would get.
class ToolProcess {
public:
    ToolProcess() = default;
    // Ends a process still running.
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    // Starts program with commandLine, the whole line that the program sees
    // (its own name first), in directory. False when it cannot be started;
    // StartError() then holds the reason (GetLastError).
    bool Start(const std::string& program, const std::string& commandLine, const std::string& directory);
    unsigned long StartError() const { return startError; }
    // Reads the output until it holds text; false when the output ended first.
    bool ReadUntil(const std::string& text);
    // Whether the process has not ended yet.
    bool Running() const;
    // Ends the process at once, as Task Manager's "End task" does, and waits
    // until it is gone.
    void Kill();
    // Reads the output to its end and waits for the process; its exit code.
    int Finish();

    const std::string& Output() const { return output; }

private:
    bool ReadSome();

    HANDLE process = nullptr;
    HANDLE readEnd = nullptr;
    unsigned long startError = 0;
    std::string output;
};

// Runs program with commandLine in directory to its end; the raw output.
std::string RunCommandLine(const std::string& program, const std::string& commandLine,
                           const std::string& directory, int* exitCode);

#endif
