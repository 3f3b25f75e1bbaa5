#ifndef LUMTRA_TESTS_FILE_BYTES_H
#define LUMTRA_TESTS_FILE_BYTES_H

#include <string>

// Whole-file helpers for tests; binary, no line-end translation.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// text with every line feed written as CR LF, as the tool writes its files.
std::string Crlf(const std::string& text);

#endif
