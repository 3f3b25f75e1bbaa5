#ifndef LUMTRA_PLATFORM_REPLACED_FILE_H
#define LUMTRA_PLATFORM_REPLACED_FILE_H

#include <cstdio>
#include <string>

// The file that a new one is to replace, and what the new one takes over
// from it, so that a replacement leaves what the user set as it was: the
// permission bits (and, where the system lets us, the owner), and a symbolic
// link, which keeps pointing at the replaced file.
struct ReplacedFile {
    std::string path;   // the name with every symbolic link followed
    bool exists = false;
    bool writable = true;  // the user may write the existing file
    unsigned mode = 0;     // its permission bits (rwx for owner, group, others)
    long owner = -1;       // its owner and group; -1 where unknown
    long group = -1;
};

// Finds the file that name stands for. False when the name cannot be
// followed (a loop of links, a link that cannot be read).
bool FindReplacedFile(const std::string& name, ReplacedFile* target);

// Gives the newly created file the existing file's permission bits and, if
// permitted, its owner. False when the permission bits could not be set.
bool TakeOverAttributes(std::FILE* file, const ReplacedFile& target);

// Creates name for writing in binary, which must not exist yet (errno EEXIST
// when it does): never opens an existing file, nor follows a link planted
// there.
std::FILE* CreateNewFile(const char* name);

// Gives the file from the name to, replacing a file of that name in one step.
bool RenameOver(const std::string& from, const std::string& to);

#endif
