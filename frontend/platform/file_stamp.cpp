/*
 * Takes a stamp of a file or reads its last bytes, reaching both through the resolved name.
 */
#include "platform/file_stamp.h"

#include <QFile>
#include <QFileInfo>

#include "platform/file_names.h"

namespace {

QString LocalPath(const QByteArray& name)
{
    return QFile::decodeName(ResolveFileName(name));
}

}  // namespace

FileStamp StampOf(const QByteArray& name)
{
    FileStamp stamp;
    const QFileInfo info(LocalPath(name));
    // Two absent states compare equal, since both keep the default stamp.
    if (name.isEmpty() || !info.exists())
        return stamp;
    stamp.present = true;
    stamp.size = info.size();
    stamp.modified = info.lastModified();
    return stamp;
}

QByteArray FileTail(const QByteArray& name, qint64 count)
{
    QFile file(LocalPath(name));
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    const qint64 size = file.size();
    // With count 4, a 10-byte file is read from byte 6.
    if (size > count && !file.seek(size - count))
        return QByteArray();
    return file.read(count);
}
