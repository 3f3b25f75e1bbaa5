#ifndef LUMTRA_OUTPUT_FILE_H
#define LUMTRA_OUTPUT_FILE_H

#include <cstddef>
#include <cstdio>
#include <string>

// A text file of the working directory, written in full or not at all.
//
// The bytes go to a new temporary file beside the target; Commit renames it
// over the target only when every write and the close succeeded, so a failed
// run leaves the previous file as it was. Every "\n" written, also one inside
// a name or description, reaches the file as CR LF: the files are read by
// programs of a platform whose text mode writes line ends that way.
//
// The new file keeps what the user set on the one it replaces: its permission
// bits, and a symbolic link of the target's name, which keeps pointing at the
// (replaced) file. A target the user may not write is not replaced.
//
// Writes are collected in one large buffer and handed to the system in big
// blocks, since a decoded database can have a million placemarks.
class OutputFile {
public:
    OutputFile();
    // Discards a file that was not committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file for target, a name in the working directory,
    // beside the file that the name stands for. False when the target may not
    // be written or no temporary file can be created; nothing has changed then.
    bool Open(const std::string& target);

    void Write(const char* text);
    void Write(const char* bytes, size_t length);
    // Records a failure of the caller's own (such as memory for a text that
    // could not be had), so that the file is not committed incomplete.
    void Fail() { failed = true; }

    // Writes out the buffer, closes the file and renames it over the target.
    // True when all of it succeeded; otherwise the temporary file is removed
    // and the target is untouched.
    bool Commit();
    // Closes and removes the temporary file; the target is untouched.
    void Discard();

private:
    void Append(const char* bytes, size_t length);
    void Flush();

    std::FILE* file;
    char* buffer;
    size_t used;
    bool failed;
    std::string targetName;
    std::string temporaryName;
};

#endif
