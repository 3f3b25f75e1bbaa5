/*
 * Builds a zip archive on disk with minizip and returns its bytes; a failing step fails the
 * calling test.
 */
#include "kmz_bytes.h"

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "temp_dir.h"
#include "zip.h"

std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries, bool deflate)
{
    TempDir dir(false);
    std::string path = dir.File("archive.zip");
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    // EXPECT_NE records the failure but does not return, so a null handle has to stop here.
    if (zip == nullptr)
        return std::string();
    for (const auto& entry : entries) {
        zip_fileinfo info = {};
        EXPECT_EQ(zipOpenNewFileInZip(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      deflate ? Z_DEFLATED : 0, deflate ? Z_DEFAULT_COMPRESSION : 0),
                  ZIP_OK);
        EXPECT_EQ(zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned>(entry.second.size())), ZIP_OK);
        EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the central directory, without which the bytes read next would be no complete
    // archive.
    EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
    return ReadFileBytes(path);
}
