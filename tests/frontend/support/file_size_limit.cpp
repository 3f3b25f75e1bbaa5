#include "file_size_limit.h"

#include <csignal>

FileSizeLimit::FileSizeLimit(qint64 limit)
{
#ifndef _WIN32
    // Without the old limit there is nothing to put back: leave it alone.
    if (getrlimit(RLIMIT_FSIZE, &previous) != 0)
        return;
    rlimit limited = previous;
    limited.rlim_cur = rlim_t(limit);
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    changed = true;
    active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
#else
    Q_UNUSED(limit);
#endif
}

FileSizeLimit::~FileSizeLimit()
{
#ifndef _WIN32
    if (!changed)
        return;
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
#endif
}
