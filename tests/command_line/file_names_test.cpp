#include "platform/file_names.h"

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "temp_dir.h"

// On Windows the file system itself ignores case and the name is used as it
// is; tests/windows has the program's view of that.
#ifndef _WIN32
TEST(FileNames, ResolvesIgnoringAsciiCaseAndPrefersTheExactName)
{
    TempDir dir;
    EXPECT_EQ(ResolveFileName("igo.kml"), "igo.kml");  // none exists: as given
    WriteFileBytes("iGO.KML", "");
    EXPECT_EQ(ResolveFileName("igo.kml"), "iGO.KML");
    WriteFileBytes("IGO.kml", "");
    EXPECT_EQ(ResolveFileName("igo.kml"), "IGO.kml");  // the smallest of several matches
    WriteFileBytes("igo.kml", "");
    EXPECT_EQ(ResolveFileName("igo.kml"), "igo.kml");
    EXPECT_EQ(ResolveFileName("igo.km"), "igo.km");
}
#endif
