#ifndef FAROVI_FILE_NAMES_H
#define FAROVI_FILE_NAMES_H

#include <QByteArray>

// The front end's files ("iGO.kml", "igo.kml", "igo.db", "lixo.kml",
// "<category>.csv") were named for a file system that ignores letter case,
// where "iGO.kml" and "igo.kml" are one file. On a case-sensitive file system
// this yields the name of an existing entry in the same directory whose last
// component equals that of name with ASCII letter case ignored, an entry of
// exactly that name preferred whatever it is; when there is none, name
// itself, so that a file to be created gets the name as given. The
// converter follows the same rule. Names are 8-bit text in the local encoding.
QByteArray ResolveFileName(const QByteArray& name);

// The existing file that the converter opens for name: ResolveFileName's
// result when it leads to something (a symbolic link is followed). Empty
// when there is none.
// Both programs must end up at one file, or one of them works on a stale copy.
QByteArray ExistingFileNameAsTheToolFindsIt(const QByteArray& name);

#endif
