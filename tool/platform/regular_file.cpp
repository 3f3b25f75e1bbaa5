/*
 * Releases whatever it opened before refusing, so the caller has a stream to close only when the
 * result is Opened.
 */
#include "platform/regular_file.h"

#include <sys/stat.h>

#ifndef S_ISREG
#define S_ISREG(mode) (((mode) & S_IFMT) == S_IFREG)
#endif

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

OpenResult OpenRegularFile(const std::string& name, std::FILE** file)
{
#ifdef _WIN32
    struct stat info;
    if (stat(name.c_str(), &info) != 0)
        return OpenResult::Missing;
    if (!S_ISREG(info.st_mode))
        return OpenResult::NotAFile;
    *file = std::fopen(name.c_str(), "rb");
    if (*file == nullptr)
        return OpenResult::Missing;
    // The name was tested, not what it opened, which may have changed in
    // between.
    if (fstat(fileno(*file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(*file);
        *file = nullptr;
        return OpenResult::NotAFile;
    }
    return OpenResult::Opened;
#else
    int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Missing stands for each failed open, such as a file without read permission, not just an
    // absent name.
    if (descriptor < 0)
        return OpenResult::Missing;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return OpenResult::NotAFile;
    }
    *file = fdopen(descriptor, "rb");
    // fdopen takes over the descriptor only when it succeeds; after a failure it must be closed
    // here.
    if (*file == nullptr) {
        close(descriptor);
        return OpenResult::Missing;
    }
    return OpenResult::Opened;
#endif
}
