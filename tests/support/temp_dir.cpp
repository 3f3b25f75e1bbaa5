/*
 * Makes a uniquely named directory, optionally steps into it, and undoes both on destruction.
 * Failure to create one throws. The working directory belongs to the whole process, so objects
 * that enter must go in reverse order of creation for each to restore the right one.
 */
#include "temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#ifdef _WIN32
#include <cstdio>
#include <random>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// No mkdtemp: names are tried until creating one succeeds, which is atomic.
std::string MakeTempDirectory()
{
    std::random_device random;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "lumtra-test-%08x", static_cast<unsigned>(random()));
        std::error_code error;
        // False covers both a name already taken and an error, so either leads to another random
        // name.
        if (std::filesystem::create_directory(base / name, error))
            return (base / name).string();
    }
    throw std::runtime_error("cannot create a temporary directory");
}
#else
std::string MakeTempDirectory()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/lumtra-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}
#endif

}  // namespace

TempDir::TempDir(bool enter)
{
    path = MakeTempDirectory();
    if (enter) {
        previous = std::filesystem::current_path().string();
        std::filesystem::current_path(path);
    }
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Leaving comes first because Windows does not remove a directory in use as the working
    // directory; an empty previous means it was never entered.
    if (!previous.empty())
        std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::string TempDir::File(const std::string& name) const
{
    return path + "/" + name;
}

std::vector<std::string> TempDir::Entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
