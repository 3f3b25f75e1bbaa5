#include "run_tool.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#ifdef _WIN32
#include "tool_process.h"
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// LUMTRA_BIN made absolute while the working directory is still the one the
// test started in: tests change into directories of their own, and on Windows
// a path without a drive names the current directory's drive.
std::string AbsoluteToolPath()
{
    const char* path = std::getenv("LUMTRA_BIN");
    if (path == nullptr || *path == '\0')
        return "";
    return std::filesystem::absolute(path).string();
}

const std::string toolPath = AbsoluteToolPath();

}  // namespace

std::string ToolPath()
{
    if (toolPath.empty())
        throw std::runtime_error("LUMTRA_BIN is not set");
    return toolPath;
}

#ifdef _WIN32
namespace {

// One argument as the C runtime's parser of the command line splits it back:
// in quotes, with the backslashes before a quote doubled.
std::string QuoteArgument(const std::string& argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

}  // namespace

ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& directory, const std::string& argv0)
{
    std::string commandLine = QuoteArgument(argv0.empty() ? program : argv0);
    for (const std::string& arg : args)
        commandLine += " " + QuoteArgument(arg);
    ToolRun run;
    const std::string raw = RunCommandLine(program, commandLine, directory, &run.exitCode);
    // Standard output is in text mode on Windows: the program's line feeds
    // come as CR LF, which a text-mode read turns back into line feeds.
    for (size_t i = 0; i < raw.size(); ++i) {
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n'))
            run.output += raw[i];
    }
    return run;
}
#else

ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& directory, const std::string& argv0)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], 1);
        close(pipeEnds[1]);
        if (chdir(directory.c_str()) != 0)
            _exit(127);
        std::vector<char*> argv;
        std::string first = argv0.empty() ? program : argv0;
        argv.push_back(first.data());
        std::vector<std::string> copies(args);
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    ToolRun run;
    char buffer[65536];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

#endif

ToolRun RunTool(const std::vector<std::string>& args, const std::string& directory)
{
    return RunProgram(ToolPath(), args, directory);
}

ToolRun RunToolWithFileSizeLimit(const std::string& letter, int blocks, const std::string& directory)
{
#ifdef _WIN32
    (void)letter;
    (void)blocks;
    (void)directory;
    throw std::runtime_error("Windows has no file-size limit");
#else
    std::string script = "ulimit -f " + std::to_string(blocks) + " && trap '' XFSZ && exec \"$0\" \"$1\"";
    return RunProgram("/bin/sh", {"-c", script, ToolPath(), letter}, directory);
#endif
}
