#ifndef LUMTRA_PLATFORM_FILE_NAMES_H
#define LUMTRA_PLATFORM_FILE_NAMES_H

#include <string>

// The tool's files have fixed names, spelled here only.
inline constexpr char kDatabaseFile[] = "igo.db";
inline constexpr char kKmlFile[] = "igo.kml";
inline constexpr char kKmzFile[] = "igo.kmz";
inline constexpr char kGpxFile[] = "igo.gpx";

// The fixed names were made for a file system that ignores letter case, where "iGO.db" and
// "igo.db" are one file. On a case-sensitive file system this gives the name
// of an existing entry of the working directory that equals name with ASCII
// case ignored, an entry of exactly that name preferred whatever it is; when
// there is none, name itself.
std::string ResolveFileName(const char* name);

// True when a directory entry of that name exists, whatever it is (a
// symbolic link that leads nowhere counts).
bool NameExists(const std::string& name);

// True when name leads to an existing entry: a symbolic link counts only when
// what it leads to exists.
bool TargetExists(const std::string& name);

// The path of the entry that name leads to through symbolic links, whether
// or not that entry exists: the file that opening name for writing creates.
// name itself when it is no link (and always on Windows).
std::string LinkTarget(const std::string& name);

#endif
