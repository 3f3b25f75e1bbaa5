#ifndef FAROVI_TESTS_FILE_SIZE_LIMIT_H
#define FAROVI_TESTS_FILE_SIZE_LIMIT_H

#include <QtGlobal>

#ifndef _WIN32
#include <sys/resource.h>
#endif

// No file of this process may grow past limit bytes while the object lives
// (SIGXFSZ ignored, so that a write fails instead): a full disk that works
// for root too, where a read-only file is still writable. Child processes
// started meanwhile inherit the limit. Windows has no such limit: there the
// object does nothing and is never active.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The old limit was read and the new one is in force.
    bool Active() const { return active; }

private:
    bool active = false;
#ifndef _WIN32
    bool changed = false;
    rlimit previous{};
    void (*oldHandler)(int) = nullptr;
#endif
};

#endif
