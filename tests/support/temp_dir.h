#ifndef LUMTRA_TESTS_TEMP_DIR_H
#define LUMTRA_TESTS_TEMP_DIR_H

#include <string>
#include <vector>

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
    // The names of the directory's entries, sorted: shows what a run left
    // behind (a temporary file, a stray database).
    std::vector<std::string> Entries() const;

private:
    std::string path;
    std::string previous;
};

#endif
