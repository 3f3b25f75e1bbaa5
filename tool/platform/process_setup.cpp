#include "platform/process_setup.h"

#include <cstdio>

#include "platform/console_output.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void TuneAllocator()
{
#ifdef __GLIBC__
    mallopt(M_MXFAST, 0);
#endif
}

void ShowOutputLinesAsPrinted()
{
#ifdef _WIN32
    // Windows' C runtime buffers fully for _IOLBF; unbuffered, each line goes
    // out as it is printed (the lines are few: one per folder or 1000 points).
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    ShowUtf8OutputInTheConsole();
#else
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
#endif
}
