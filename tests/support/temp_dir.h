#ifndef LUMTRA_TESTS_TEMP_DIR_H
#define LUMTRA_TESTS_TEMP_DIR_H

#include <string>

// A fresh directory under the system's temporary directory, removed with its
// content when the object goes. With enter set, it is also the working
// directory for the object's lifetime (the tool works on fixed names there).
class TempDir {
public:
    explicit TempDir(bool enter = true);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    // path + "/" + name
    std::string File(const std::string& name) const;

private:
    std::string path;
    std::string previous;
};

#endif
