#include "platform/regular_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#else
#include <sys/types.h>
#endif

#include "file_bytes.h"
#include "temp_dir.h"

namespace {

bool MakeDirectory(const char* name)
{
#ifdef _WIN32
    return _mkdir(name) == 0;
#else
    return mkdir(name, 0755) == 0;
#endif
}

// What stands at the name, made in a fresh working directory, and what
// opening it gives. Only a regular file is opened; everything else leaves the
// caller's file pointer null, a named pipe without waiting for a writer.
struct OpenCase {
    const char* what;
    bool (*make)();
    OpenResult expected;
};

const OpenCase kOpenCases[] = {
    {"a regular file", [] { WriteFileBytes("igo.kml", "<kml/>"); return true; }, OpenResult::Opened},
    {"an empty regular file", [] { WriteFileBytes("igo.kml", ""); return true; }, OpenResult::Opened},
    {"nothing", [] { return true; }, OpenResult::Missing},
    {"a directory", [] { return MakeDirectory("igo.kml"); }, OpenResult::NotAFile},
#ifndef _WIN32
    {"a named pipe", [] { return mkfifo("igo.kml", 0644) == 0; }, OpenResult::NotAFile},
#endif
};

TEST(OpenRegularFile, OpensOnlyARegularFile)
{
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_TRUE(c.make());
        std::FILE* file = nullptr;
        EXPECT_EQ(OpenRegularFile("igo.kml", &file), c.expected);
        EXPECT_EQ(file != nullptr, c.expected == OpenResult::Opened);
        if (file != nullptr)
            std::fclose(file);
    }
}

TEST(OpenRegularFile, ReadsTheFileInBinary)
{
    TempDir dir;
    const std::string bytes("a\r\nb\0\x1a" "c", 7);
    WriteFileBytes("igo.kml", bytes);
    std::FILE* file = nullptr;
    ASSERT_EQ(OpenRegularFile("igo.kml", &file), OpenResult::Opened);
    char read[16] = {};
    EXPECT_EQ(std::fread(read, 1, sizeof read, file), bytes.size());
    EXPECT_EQ(std::string(read, bytes.size()), bytes);
    std::fclose(file);
}

}  // namespace
