/*
 * Checks how OutputFile turns line feeds into CR LF and replaces its target as a whole. A typical
 * test opens a bare name, writes, commits and compares the bytes found through dir.File, which
 * relies on TempDir making its directory the current one. Others abandon, discard or fail the
 * output and expect the former content with no leftover file beside it. Write failures are
 * provoked in a child process, so that the lowered file-size limit does not affect the test
 * program itself.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "file_bytes.h"
#include "output_file.h"
#include "temp_dir.h"

namespace {

TEST(OutputFile, WritesEveryLineFeedAsCrLf)
{
    TempDir dir;
    OutputFile file;
    ASSERT_TRUE(file.Open("out.txt"));
    file.Write("a\nb");
    file.Write("\n\n");
    // The explicit length carries the zero byte through; without it the text would end at "y".
    file.Write("x\ny\0z", 5);
    file.Write("7,0.50\n");
    ASSERT_TRUE(file.Commit());
    // The length 22 is needed here too, as a string built from the literal alone would stop at the
    // zero byte.
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), std::string("a\r\nb\r\n\r\nx\r\ny\0z7,0.50\r\n", 22));
}

// The buffer holds 1 MiB: line feeds at and around its edges, in many small
// writes and in one large one.
TEST(OutputFile, KeepsEveryByteAcrossBufferBoundaries)
{
    // Seven bytes become eight: 500000 lines give 4000000 bytes of output, which fills the buffer
    // several times over.
    std::string line = "abcdef\n";
    std::string expected;
    std::string whole;
    for (int i = 0; i < 500000; ++i) {
        whole += line;
        expected += "abcdef\r\n";
    }
    TempDir dir;
    {
        OutputFile file;
        ASSERT_TRUE(file.Open("small.txt"));
        for (int i = 0; i < 500000; ++i)
            file.Write(line.c_str());
        ASSERT_TRUE(file.Commit());
    }
    {
        OutputFile file;
        ASSERT_TRUE(file.Open("large.txt"));
        file.Write(whole.data(), whole.size());
        ASSERT_TRUE(file.Commit());
    }
    {
        OutputFile file;
        ASSERT_TRUE(file.Open("feeds.txt"));
        // Nothing but line feeds is the case of greatest growth: 3 MiB written become 6 MiB in the
        // file.
        file.Write(std::string(3 << 20, '\n').c_str());
        ASSERT_TRUE(file.Commit());
    }
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text.
    EXPECT_TRUE(ReadFileBytes(dir.File("small.txt")) == expected);
    EXPECT_TRUE(ReadFileBytes(dir.File("large.txt")) == expected);
    std::string feeds;
    for (int i = 0; i < (3 << 20); ++i)
        feeds += "\r\n";
    EXPECT_TRUE(ReadFileBytes(dir.File("feeds.txt")) == feeds);
}

TEST(OutputFile, ReplacesTheTargetOnlyOnCommit)
{
    TempDir dir;
    WriteFileBytes(dir.File("out.txt"), "old");
    {
        OutputFile file;
        ASSERT_TRUE(file.Open("out.txt"));
        file.Write("abandoned\n");
        // Read while the file is still open: written text must not show in the target before
        // Commit.
        EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), "old");
    }
    // The block ended without a Commit, so destruction alone has to drop the new text and its
    // temporary file.
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), "old");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.txt"});
    {
        OutputFile file;
        ASSERT_TRUE(file.Open("out.txt"));
        file.Write("discarded\n");
        file.Discard();
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), "old");
    {
        OutputFile file;
        ASSERT_TRUE(file.Open("out.txt"));
        file.Write("new\n");
        // Fail marks the output as bad although each write went well; Commit must then refuse and
        // keep the target.
        file.Fail();
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), "old");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.txt"});
    {
        OutputFile file;
        ASSERT_TRUE(file.Open("out.txt"));
        file.Write("new\n");
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), "new\r\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.txt"});
}

// Writes size bytes to out.txt in a child process whose file-size limit is
// 4 KiB, with the limit's signal ignored so that the write itself fails (also
// for root). The child's exit code is 0 when Commit reported the failure.
int CommitInLimitedChild(size_t size)
{
    // A lowered hard limit cannot in general be raised again by the same process, so it is set in
    // a child that ends right after.
    pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        OutputFile file;
        // Code 2 keeps a failed Open apart from a Commit that wrongly succeeded (1).
        if (!file.Open("out.txt"))
            _exit(2);
        std::string text(size, 'x');
        file.Write(text.data(), text.size());
        // _exit leaves at once, without running destructors or returning into the parent's test
        // code.
        _exit(file.Commit() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // -1 stands for a child ended by a signal, which matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OutputFile, KeepsTheTargetWhenAWriteFails)
{
    TempDir dir;
    WriteFileBytes(dir.File("out.txt"), "old");
    EXPECT_EQ(CommitInLimitedChild(100000), 0);    // fails when Commit writes the buffer
    EXPECT_EQ(CommitInLimitedChild(3000000), 0);   // fails while the buffer is written out
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), "old");
    // The child ran no destructors, so the failed Commit itself must have removed the temporary
    // file.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.txt"});
}

TEST(OutputFile, GivesANewFileTheUsualPermissions)
{
    TempDir dir;
    // A fixed mask makes the result independent of the caller's: 0666 without 022 is 0644. A file
    // left with the 0600 of mkstemp would not pass.
    mode_t previous = umask(022);
    OutputFile file;
    ASSERT_TRUE(file.Open("out.txt"));
    ASSERT_TRUE(file.Commit());
    umask(previous);
    struct stat info;
    ASSERT_EQ(stat(dir.File("out.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(OutputFile, LeavesAStaleTemporaryFileAlone)
{
    TempDir dir;
    // A file of this name may be left from elsewhere; the output must neither fail over it, nor
    // overwrite or remove it.
    WriteFileBytes(dir.File("out.txt.tmp"), "stale");
    OutputFile file;
    ASSERT_TRUE(file.Open("out.txt"));
    file.Write("new");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), "new");
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt.tmp")), "stale");
}

TEST(OutputFile, FailsToOpenInAMissingDirectory)
{
    TempDir dir;
    OutputFile file;
    EXPECT_FALSE(file.Open("missing/out.txt"));
    // Commit after a failed Open has to report failure too, so a caller that checks only Commit
    // still notices.
    EXPECT_FALSE(file.Commit());
}

}  // namespace
