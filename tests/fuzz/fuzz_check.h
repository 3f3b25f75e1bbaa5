#ifndef LUMTRA_TESTS_FUZZ_FUZZ_CHECK_H
#define LUMTRA_TESTS_FUZZ_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

// A broken property stops the run at once, so that libFuzzer keeps the input
// that broke it; assert() would vanish in builds with NDEBUG.
#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

#endif
