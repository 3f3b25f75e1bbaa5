#include <gtest/gtest.h>

#include <string>

#include "file_bytes.h"
#include "kml_builder.h"
#include "run_tool.h"
#include "temp_dir.h"
#include "tool_process.h"

// The front end shows the encoder's progress lines as they come: the first
// line must arrive while the encode still has most of its work before it.
// Windows' C runtime buffers a pipe fully even when asked for line buffering,
// which would hold them all back to the end (under wine they come early with
// line buffering too, so there this shows the lines coming, not that fault).
TEST(WindowsProgress, LinesReachAPipeWhileTheEncodeRuns)
{
    const int labels = 50000;
    TempDir dir(false);
    WriteFileBytes(dir.File("igo.kml"), KmlOfPlacemarks("p", labels));
    ToolProcess tool;
    ASSERT_TRUE(tool.Start(ToolPath(), "lumtra e", dir.Path()));
    ASSERT_TRUE(tool.ReadUntil("encoding p folder 0...\r\n"));
    EXPECT_TRUE(tool.Running()) << tool.Output();
    EXPECT_EQ(tool.Output().find("SerializePoi(49000/"), std::string::npos);
    EXPECT_EQ(tool.Finish(), 0);
    EXPECT_NE(tool.Output().find("SerializePoi(49000/50000)\r\n"), std::string::npos) << tool.Output();
}
