#ifndef LUMTRA_TESTS_FILE_BYTES_H
#define LUMTRA_TESTS_FILE_BYTES_H

#include <string>

// Whole-file helpers for tests; binary, no line-end translation.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

#endif
