#ifndef FAROVI_FILE_STAMP_H
#define FAROVI_FILE_STAMP_H

#include <QByteArray>
#include <QDateTime>

// What tells one state of a file from a later one without reading it: its
// presence, size and time of last change. Names go through ResolveFileName.
struct FileStamp {
    bool present = false;
    qint64 size = 0;
    QDateTime modified;

    bool operator==(const FileStamp& other) const
    {
        return present == other.present && size == other.size && modified == other.modified;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

FileStamp StampOf(const QByteArray& name);

// The last count bytes of the file (all of a shorter one); empty when it
// cannot be read.
QByteArray FileTail(const QByteArray& name, qint64 count);

#endif
