#ifndef LUMTRA_TESTS_KML_KMZ_BYTES_H
#define LUMTRA_TESTS_KML_KMZ_BYTES_H

#include <string>
#include <utility>
#include <vector>

// The bytes of a zip archive of these entries (name, content), in this order,
// written by minizip as map sites' KMZ files are: deflated, or stored when
// deflate is false. A name ending in "/" is a directory entry.
std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries, bool deflate = true);

#endif
