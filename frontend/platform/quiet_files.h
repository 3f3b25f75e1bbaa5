#ifndef FAROVI_QUIET_FILES_H
#define FAROVI_QUIET_FILES_H

#include <QByteArray>

// File operations that never report failure; names go through
// ResolveFileName first.

// True when the file opens for reading and writing (without being created,
// sharing both with other programs) and the name is not empty. A file that
// cannot be opened for writing (read-only, held exclusively, no permission)
// or a directory counts as absent.
bool FilePresent(const QByteArray& name);

// Deletes the file; failure is ignored.
void EraseFileQuietly(const QByteArray& name);

// Gives the file the new name. It never replaces an existing file, so it
// fails when one of the new name exists; failure is ignored.
void RenameFileQuietly(const QByteArray& oldName, const QByteArray& newName);

#endif
