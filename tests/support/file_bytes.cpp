/*
 * Moves whole files to and from strings, throwing when a file cannot be opened, and converts line
 * ends in memory.
 */
#include "file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path)
{
    struct stat info;
    // Any successful stat counts, so a directory gives true as well.
    return stat(path.c_str(), &info) == 0;
}

std::string Crlf(const std::string& text)
{
    std::string result;
    for (char c : text) {
        // A CR already there is not looked at: "a\r\n" becomes "a\r\r\n".
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}
