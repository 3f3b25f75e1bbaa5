#include "platform/file_names.h"

#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <vector>

#include "text/ascii_case.h"

#ifdef _WIN32
// The Windows file system already ignores letter case.
std::string ResolveFileName(const char* name)
{
    return name;
}

bool NameExists(const std::string& name)
{
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

bool TargetExists(const std::string& name)
{
    return NameExists(name);
}

std::string LinkTarget(const std::string& name)
{
    return name;
}
#else
#include <dirent.h>

// The front end finds its names by the same rule
// (frontend/platform/file_names.cpp), so that both programs end up at one
// file; tests/data/file_name_cases.txt holds the cases both are tested with.
// An entry of exactly the name is taken whatever it is, even a symbolic link
// that leads nowhere: it is that entry that a file written under the name
// replaces (through the link), and whether a link can be followed must not
// decide which of several spellings is taken.
std::string ResolveFileName(const char* name)
{
    if (NameExists(name))
        return name;
    std::string found = name;
    DIR* directory = opendir(".");
    if (directory == nullptr)
        return found;
    // Of several matches take the smallest name, so the choice does not depend
    // on the order in which the directory lists its entries.
    bool matched = false;
    while (struct dirent* entry = readdir(directory)) {
        if (AsciiEqualNoCase(entry->d_name, name) && (!matched || found.compare(entry->d_name) > 0)) {
            found = entry->d_name;
            matched = true;
        }
    }
    closedir(directory);
    return found;
}

bool NameExists(const std::string& name)
{
    struct stat info;
    return lstat(name.c_str(), &info) == 0;
}
bool TargetExists(const std::string& name)
{
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

std::string LinkTarget(const std::string& name)
{
    // As many links as the system itself follows before it gives up (ELOOP).
    const int kMaxLinks = 40;
    std::string path = name;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) >= target.size())
            return path;
        std::string next(target.data(), static_cast<size_t>(length));
        size_t slash = path.rfind('/');
        if (next.empty() || next[0] == '/' || slash == std::string::npos)
            path = next;
        else
            path = path.substr(0, slash + 1) + next;
    }
    return path;
}
#endif
