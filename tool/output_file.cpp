#include "output_file.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/replaced_file.h"

namespace {

const size_t kBufferSize = 1 << 20;

// Temporary names tried before giving up; another one is taken only when the
// name is in use (left over from a run that was killed, say).
const int kNameAttempts = 100;

}  // namespace

OutputFile::OutputFile() : file(nullptr), buffer(nullptr), used(0), failed(false) {}

OutputFile::~OutputFile()
{
    Discard();
    delete[] buffer;
}

bool OutputFile::Open(const std::string& target)
{
    Discard();
    if (buffer == nullptr) {
        buffer = new (std::nothrow) char[kBufferSize];
        if (buffer == nullptr)
            return false;
    }
    // The file that the name stands for is replaced, beside itself, so that a
    // symbolic link of that name stays a link. A file the user may not write
    // is not replaced, as opening it for writing would have failed.
    ReplacedFile replaced;
    if (!FindReplacedFile(target, &replaced) || !replaced.writable)
        return false;
    for (int attempt = 0; attempt < kNameAttempts && file == nullptr; ++attempt) {
        std::string name = replaced.path + ".tmp";
        if (attempt > 0)
            name += std::to_string(attempt);
        // "x": never open an existing file (nor follow a link planted there).
        errno = 0;
        file = CreateNewFile(name.c_str());
        if (file != nullptr)
            temporaryName = name;
        else if (errno != EEXIST)
            break;
    }
    if (file == nullptr)
        return false;
    if (!TakeOverAttributes(file, replaced)) {
        Discard();
        return false;
    }
    // The buffer above already gathers big blocks; a second one would only
    // copy them again.
    std::setvbuf(file, nullptr, _IONBF, 0);
    targetName = replaced.path;
    used = 0;
    failed = false;
    return true;
}

void OutputFile::Write(const char* text)
{
    Write(text, std::strlen(text));
}

void OutputFile::Write(const char* bytes, size_t length)
{
    while (length > 0) {
        const char* lineFeed = static_cast<const char*>(std::memchr(bytes, '\n', length));
        if (lineFeed == nullptr) {
            Append(bytes, length);
            return;
        }
        size_t run = static_cast<size_t>(lineFeed - bytes);
        Append(bytes, run);
        Append("\r\n", 2);
        bytes += run + 1;
        length -= run + 1;
    }
}

void OutputFile::Append(const char* bytes, size_t length)
{
    if (file == nullptr || failed)
        return;
    while (length > 0) {
        if (used == kBufferSize) {
            Flush();
            if (failed)
                return;
        }
        size_t room = kBufferSize - used;
        size_t part = length < room ? length : room;
        std::memcpy(buffer + used, bytes, part);
        used += part;
        bytes += part;
        length -= part;
    }
}

void OutputFile::Flush()
{
    if (used > 0 && std::fwrite(buffer, 1, used, file) != used)
        failed = true;
    used = 0;
}

bool OutputFile::Commit()
{
    if (file == nullptr)
        return false;
    if (!failed)
        Flush();
    if (std::fclose(file) != 0)
        failed = true;
    file = nullptr;
    if (!failed && RenameOver(temporaryName, targetName)) {
        temporaryName.clear();
        return true;
    }
    std::remove(temporaryName.c_str());
    temporaryName.clear();
    return false;
}

void OutputFile::Discard()
{
    if (file == nullptr)
        return;
    std::fclose(file);
    file = nullptr;
    std::remove(temporaryName.c_str());
    temporaryName.clear();
    used = 0;
}
