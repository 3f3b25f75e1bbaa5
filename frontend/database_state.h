#ifndef FAROVI_DATABASE_STATE_H
#define FAROVI_DATABASE_STATE_H

#include <QByteArray>

#include "platform/file_stamp.h"

// What tells the database that was decoded from any other: its stamp (size,
// time of last change), a hash of its content (a copy from the device may
// keep both the size and the time) and whether a journal stood beside it (a
// write not finished, which the converter rolls back first).
struct DatabaseState {
    FileStamp stamp;
    QByteArray hash;
    bool journal = false;

    bool operator==(const DatabaseState& other) const
    {
        return stamp == other.stamp && hash == other.hash && journal == other.journal;
    }
    bool operator!=(const DatabaseState& other) const { return !(*this == other); }
};

// The state of "igo.db" in the working directory now; a database that cannot
// be read has no hash.
DatabaseState DatabaseStateNow();

#endif
