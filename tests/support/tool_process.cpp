/*
 * Runs a child process with its standard output on an anonymous pipe and gathers the bytes in one
 * growing string. Start must succeed before the reading, waiting or killing calls, which use the
 * handles it sets. ReadUntil and Finish both pull through ReadSome into the same output, so a
 * caller can wait for a text, act, and then collect the rest. RunCommandLine puts the calls in
 * order for a plain run to the end.
 */
#include "tool_process.h"

#include <cstdio>
#include <stdexcept>
#include <string>

ToolProcess::~ToolProcess()
{
    if (process != nullptr) {
        // Kill also serves a process that has already ended: terminating fails and the wait
        // returns at once.
        Kill();
        CloseHandle(process);
    }
    if (readEnd != nullptr)
        CloseHandle(readEnd);
}

bool ToolProcess::Start(const std::string& program, const std::string& commandLine, const std::string& directory)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        throw std::runtime_error("CreatePipe failed");
    // The pipe was created with both ends inheritable; the child needs only the write end, so the
    // read end is taken back.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info = {};
    std::string line = commandLine;
    // Under wine a start now and then fails when many processes start at
    // once; a program that cannot be started fails every time.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                 directory.c_str(), &startup, &info);
        if (!started) {
            startError = GetLastError();
            std::fprintf(stderr, "start %d of %s failed: Windows error %lu\n", attempt + 1, program.c_str(),
                         startError);
        }
    }
    // Only the child holds the write end now, so the output ends with it.
    CloseHandle(writeEnd);
    if (!started)
        return false;
    CloseHandle(info.hThread);
    process = info.hProcess;
    return true;
}

bool ToolProcess::ReadSome()
{
    char buffer[4096];
    DWORD got = 0;
    if (!ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) || got == 0)
        return false;
    output.append(buffer, got);
    return true;
}

bool ToolProcess::ReadUntil(const std::string& text)
{
    // The search covers all output so far, so a text split between two reads is found, as is one
    // read earlier.
    while (output.find(text) == std::string::npos) {
        if (!ReadSome())
            return false;
    }
    return true;
}

bool ToolProcess::Running() const
{
    return WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

void ToolProcess::Kill()
{
    TerminateProcess(process, 255);
    WaitForSingleObject(process, INFINITE);
}

int ToolProcess::Finish()
{
    // Draining comes before waiting: a child blocked on a full pipe would never end.
    while (ReadSome()) {
    }
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return static_cast<int>(code);
}

std::string RunCommandLine(const std::string& program, const std::string& commandLine,
                           const std::string& directory, int* exitCode)
{
    ToolProcess tool;
    if (!tool.Start(program, commandLine, directory))
        throw std::runtime_error("cannot start " + program + ": Windows error " + std::to_string(tool.StartError()));
    *exitCode = tool.Finish();
    return tool.Output();
}
