#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "file_bytes.h"
#include "kml_builder.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

std::wstring Wide(const std::string& utf8)
{
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(size_t(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &text[0], units);
    return text;
}

// Runs the converter with letter in directory on a console of its own whose
// output code page is 850, standard output the console itself, and gives
// back what the console's screen holds afterwards, line by line as text
// with the trailing blanks of each row removed; empty when no console with a
// screen to read back can be made. The console is this process's for the time of the run: the converter
// inherits it.
std::wstring RunOnAConsole(const std::string& letter, const std::string& directory, DWORD* exitCode)
{
    FreeConsole();
    if (!AllocConsole())
        return std::wstring();
    SetConsoleOutputCP(850);
    // The console's screen buffer is opened by name: the standard handles of
    // this process are the test's pipes. The converter inherits the handle.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = screen;
    startup.hStdError = screen;
    // A console that keeps no screen to read back (wine's, without a
    // display) cannot show what the converter wrote: none is returned.
    DWORD probeWritten = 0;
    WriteConsoleW(screen, L"probe\n", 6, &probeWritten, nullptr);
    wchar_t probe[5] = {};
    DWORD probeRead = 0;
    ReadConsoleOutputCharacterW(screen, probe, 5, COORD{0, 0}, &probeRead);
    if (probeRead != 5 || std::wstring(probe, 5) != L"probe") {
        CloseHandle(screen);
        FreeConsole();
        return std::wstring();
    }
    PROCESS_INFORMATION process = {};
    std::wstring commandLine = L"lumtra " + Wide(letter);
    const std::wstring program = Wide(ToolPath());
    const std::wstring folder = Wide(directory);
    std::wstring screenText;
    if (CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                       &startup, &process)) {
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        CONSOLE_SCREEN_BUFFER_INFO info = {};
        GetConsoleScreenBufferInfo(screen, &info);
        for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
            std::wstring line(size_t(info.dwSize.X), L' ');
            DWORD read = 0;
            ReadConsoleOutputCharacterW(screen, &line[0], DWORD(line.size()), COORD{0, row}, &read);
            line.resize(read);
            line.erase(line.find_last_not_of(L' ') + 1);
            screenText += line + L"\n";
        }
    }
    CloseHandle(screen);
    FreeConsole();
    return screenText;
}

}  // namespace

// On a console whose code page has no "ç" at the byte UTF-8 starts it with,
// the names show as written: the converter writes UTF-16 there.
TEST(WindowsConsole, AccentedNamesShowRightWhateverTheCodePage)
{
    TempDir dir;
    WriteFileBytes(dir.File("igo.kml"), KmlFile(KmlFolder("Praças de São João", KmlPlacemark("Coração", "1,2,0"))));
    DWORD exitCode = 1;
    const std::wstring screen = RunOnAConsole("e", dir.Path(), &exitCode);
    if (screen.empty())
        GTEST_SKIP() << "no console here whose screen can be read back";
    EXPECT_EQ(exitCode, 0u);
    EXPECT_NE(screen.find(L"encoding Pra\u00e7as de S\u00e3o Jo\u00e3o..."), std::wstring::npos)
        << "the console shows:\n" << std::string(screen.begin(), screen.end());
}

// Output to a pipe stays UTF-8 bytes, as before.
TEST(WindowsConsole, RedirectedOutputStaysUtf8)
{
    TempDir dir;
    WriteFileBytes(dir.File("igo.kml"), KmlFile(KmlFolder("Praças", KmlPlacemark("Coração", "1,2,0"))));
    const ToolRun run = RunTool({"e"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("encoding Pra\xc3\xa7" "as..."), std::string::npos) << run.output;
}

// A program that holds igo.db open and shares it with no one: the converter
// says so, and igo.db is as it was.
TEST(WindowsConsole, ADatabaseOpenInAnotherProgramIsSaidSo)
{
    TempDir dir;
    WriteFileBytes(dir.File("igo.kml"), KmlFile(KmlFolder("Praias", KmlPlacemark("A", "1,2,0"))));
    ASSERT_EQ(RunTool({"e"}, dir.Path()).exitCode, 0);
    const std::string database = ReadFileBytes(dir.File("igo.db"));
    const std::wstring name = Wide(dir.File("igo.db"));
    HANDLE held = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ToolRun encode = RunTool({"e"}, dir.Path());
    const ToolRun decode = RunTool({"d"}, dir.Path());
    CloseHandle(held);
    EXPECT_NE(encode.exitCode, 0);
    EXPECT_EQ(encode.output, "Database error: igo.db is open in another program (code 14); igo.db was not changed\n");
    EXPECT_NE(decode.exitCode, 0);
    EXPECT_EQ(decode.output, "Database error: igo.db is open in another program (code 14)\n");
    EXPECT_EQ(ReadFileBytes(dir.File("igo.db")), database);
}
