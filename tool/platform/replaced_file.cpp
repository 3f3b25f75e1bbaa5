#include "platform/replaced_file.h"

#include <sys/stat.h>

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32

// Windows has no permission bits to carry over: a file is read-only or not.
// The tool's names are never symbolic links there.
bool FindReplacedFile(const std::string& name, ReplacedFile* target)
{
    target->path = name;
    struct _stat info;
    target->exists = _stat(name.c_str(), &info) == 0;
    target->writable = !target->exists || (info.st_mode & _S_IWRITE) != 0;
    return true;
}

bool TakeOverAttributes(std::FILE*, const ReplacedFile&)
{
    return true;
}

std::FILE* CreateNewFile(const char* name)
{
    // Windows' C runtime ignores fopen's "x"; _O_EXCL is its exclusive create.
    int descriptor = _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0)
        return nullptr;
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr)
        _close(descriptor);
    return file;
}

// Windows' rename refuses an existing target.
bool RenameOver(const std::string& from, const std::string& to)
{
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

namespace {

// As the system's own limit on links followed in one name.
const int kMaxLinks = 40;

}  // namespace

bool FindReplacedFile(const std::string& name, ReplacedFile* target)
{
    std::string path = name;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) {
            // A link to a file not yet there: the file is made where it points.
            target->path = path;
            target->exists = false;
            return errno == ENOENT;
        }
        if (!S_ISLNK(info.st_mode)) {
            target->path = path;
            target->exists = true;
            target->writable = access(path.c_str(), W_OK) == 0;
            target->mode = static_cast<unsigned>(info.st_mode & 0777);
            target->owner = static_cast<long>(info.st_uid);
            target->group = static_cast<long>(info.st_gid);
            return true;
        }
        std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        ssize_t length = readlink(path.c_str(), &link[0], link.size());
        if (length <= 0 || static_cast<size_t>(length) >= link.size())
            return false;
        link.resize(static_cast<size_t>(length));
        // A relative link is read from the directory that holds it.
        size_t slash = path.rfind('/');
        if (link[0] == '/' || slash == std::string::npos)
            path = link;
        else
            path = path.substr(0, slash + 1) + link;
    }
    return false;
}

bool TakeOverAttributes(std::FILE* file, const ReplacedFile& target)
{
    if (!target.exists)
        return true;
    int descriptor = fileno(file);
    struct stat info;
    if (fstat(descriptor, &info) != 0)
        return false;
    // Only a privileged user may give a file away; others may still hand it
    // to a group of their own. What the system refuses stays ours, which is
    // no failure: the file is written as the user could write it anyway.
    if (static_cast<long>(info.st_uid) != target.owner || static_cast<long>(info.st_gid) != target.group) {
        if (fchown(descriptor, static_cast<uid_t>(target.owner), static_cast<gid_t>(target.group)) != 0) {
            int refused = fchown(descriptor, static_cast<uid_t>(-1), static_cast<gid_t>(target.group));
            static_cast<void>(refused);
        }
    }
    return fchmod(descriptor, static_cast<mode_t>(target.mode)) == 0;
}

std::FILE* CreateNewFile(const char* name)
{
    return std::fopen(name, "wbx");
}

bool RenameOver(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

#endif
