#include "run_tool.h"

#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

std::string ToolPath()
{
    const char* path = std::getenv("LUMTRA_BIN");
    if (path == nullptr || *path == '\0')
        throw std::runtime_error("LUMTRA_BIN is not set");
    return path;
}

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

ToolRun RunTool(const std::vector<std::string>& args, const std::string& directory)
{
    return RunProgram(ToolPath(), args, directory);
}

ToolRun RunToolWithFileSizeLimit(const std::string& letter, int blocks, const std::string& directory)
{
    std::string script = "ulimit -f " + std::to_string(blocks) + " && trap '' XFSZ && exec \"$0\" \"$1\"";
    return RunProgram("/bin/sh", {"-c", script, ToolPath(), letter}, directory);
}
