// Compares the converter's own number formatting with printf on every value
// it can meet: FormatDegrees against "%.6f" and "%.8f" for all 2^32 stored
// coordinates, and FormatUtcTime against "%4d-%02d-%02dT%02d:%02d:%02dZ" for
// all non-negative 32-bit times (the export writes no time line for the
// others).
//
// Usage: lumtra_bench_prove_formats [threads [step]]
// step 1 (the default) tries every value; a larger step tries every step-th
// value plus the boundaries, for a quick run. Prints the counts and the first
// difference; exit code 0 when nothing differs.

#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "gpx/utc_time.h"
#include "text/decimal_degrees.h"

namespace {

std::atomic<uint64_t> compared{0};
std::atomic<uint64_t> differing{0};
std::atomic<bool> reported{false};

void Report(const char* what, int64_t value, const char* expected, const char* got)
{
    differing.fetch_add(1);
    if (!reported.exchange(true))
        std::printf("first difference: %s of %" PRId64 ": printf \"%s\", ours \"%s\"\n", what, value, expected,
                    got);
}

void CheckDegrees(int32_t units)
{
    char expected[64], got[kMaxDegreesText + 1];
    double degrees = units / static_cast<double>(kUnitsPerDegree);
    std::snprintf(expected, sizeof expected, "%.6f", degrees);
    got[FormatDegrees(units, 6, got)] = 0;
    if (std::strcmp(expected, got) != 0)
        Report("%.6f", units, expected, got);
    std::snprintf(expected, sizeof expected, "%.8f", degrees);
    got[FormatDegrees(units, 8, got)] = 0;
    if (std::strcmp(expected, got) != 0)
        Report("%.8f", units, expected, got);
}

void CheckTime(int32_t seconds)
{
    UtcTime t = UtcFromSeconds(seconds);
    char expected[96], got[kMaxUtcTimeText + 1];
    std::snprintf(expected, sizeof expected, "%4d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    got[FormatUtcTime(t, got)] = 0;
    if (std::strcmp(expected, got) != 0)
        Report("time", seconds, expected, got);
}

// Values around the places where digits carry or rounding ties.
void CheckBoundaries()
{
    const int64_t anchors[] = {0,
                               1,
                               65536,
                               16384,
                               kUnitsPerDegree,
                               kUnitsPerDegree * 10,
                               kUnitsPerDegree * 100,
                               kUnitsPerDegree * 180,
                               INT32_MAX,
                               -kUnitsPerDegree,
                               -kUnitsPerDegree * 180,
                               INT32_MIN + 1};
    for (int64_t anchor : anchors)
        for (int64_t d = -70000; d <= 70000; ++d) {
            int64_t v = anchor + d;
            if (v >= INT32_MIN && v <= INT32_MAX) {
                CheckDegrees(static_cast<int32_t>(v));
                compared.fetch_add(1);
                if (v >= 0)
                    CheckTime(static_cast<int32_t>(v));
            }
        }
}

void Worker(int index, int threads, int64_t step)
{
    uint64_t local = 0;
    for (int64_t v = INT32_MIN + static_cast<int64_t>(index) * step; v <= INT32_MAX; v += step * threads) {
        CheckDegrees(static_cast<int32_t>(v));
        if (v >= 0)
            CheckTime(static_cast<int32_t>(v));
        ++local;
    }
    compared.fetch_add(local);
}

}  // namespace

int main(int argc, char* argv[])
{
    int threads = argc > 1 ? std::atoi(argv[1]) : 6;
    int64_t step = argc > 2 ? std::atoll(argv[2]) : 1;
    if (threads < 1 || step < 1) {
        std::fprintf(stderr, "usage: %s [threads [step]]\n", argv[0]);
        return 2;
    }
    CheckBoundaries();
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(Worker, i, threads, step);
    for (std::thread& t : pool)
        t.join();
    std::printf("%" PRIu64 " coordinates compared with %%.6f and %%.8f (their non-negative values also as times): "
                "%" PRIu64 " differences\n",
                compared.load(), differing.load());
    return differing.load() == 0 ? 0 : 1;
}
