#include "file_names.h"

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "temp_dir.h"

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
