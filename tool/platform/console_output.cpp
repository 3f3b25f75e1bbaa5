#include "platform/console_output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

HANDLE console = INVALID_HANDLE_VALUE;
HANDLE pipeRead = INVALID_HANDLE_VALUE;
std::thread* writer = nullptr;

// The length of the longest start of bytes that ends with no UTF-8 sequence
// cut off: a sequence split between two reads waits for its rest.
size_t CompleteLength(const std::string& bytes)
{
    size_t end = bytes.size();
    size_t back = 0;
    while (back < 3 && back < end && (static_cast<unsigned char>(bytes[end - 1 - back]) & 0xC0) == 0x80)
        ++back;
    if (back == end)
        return end;
    const unsigned char lead = static_cast<unsigned char>(bytes[end - 1 - back]);
    const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return needed > back + 1 ? end - 1 - back : end;
}

void WriteToConsole(const std::string& bytes)
{
    if (bytes.empty())
        return;
    // Bytes that are not UTF-8 come out as U+FFFD.
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring text(size_t(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), &text[0], units);
    const wchar_t* next = text.data();
    DWORD left = DWORD(text.size());
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, next, left, &written, nullptr) || written == 0)
            return;
        next += written;
        left -= written;
    }
}

void CopyPipeToConsole()
{
    std::string pending;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipeRead, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        pending.append(buffer, got);
        const size_t complete = CompleteLength(pending);
        WriteToConsole(pending.substr(0, complete));
        pending.erase(0, complete);
    }
    WriteToConsole(pending);
}

// At exit, after the last printf: the pipe's end is closed so that the
// writer reads to the end, shows the rest and ends.
void FinishConsoleOutput()
{
    std::fflush(stdout);
    _close(1);
    if (writer != nullptr) {
        writer->join();
        delete writer;
        writer = nullptr;
    }
}

}  // namespace

void ShowUtf8OutputInTheConsole()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (output == INVALID_HANDLE_VALUE || output == nullptr || !GetConsoleMode(output, &mode))
        return;
    HANDLE pipeWrite = INVALID_HANDLE_VALUE;
    if (!CreatePipe(&pipeRead, &pipeWrite, nullptr, 0))
        return;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(pipeWrite), _O_WRONLY | _O_BINARY);
    if (descriptor < 0 || _dup2(descriptor, 1) != 0) {
        if (descriptor >= 0)
            _close(descriptor);
        else
            CloseHandle(pipeWrite);
        CloseHandle(pipeRead);
        return;
    }
    _close(descriptor);
    console = output;
    writer = new std::thread(CopyPipeToConsole);
    std::atexit(FinishConsoleOutput);
}
#else
void ShowUtf8OutputInTheConsole() {}
#endif
