#include "platform/quiet_files.h"

#include <QFile>

#include "platform/file_names.h"

namespace {

QString LocalPath(const QByteArray& name)
{
    return QFile::decodeName(ResolveFileName(name));
}

}  // namespace

bool FilePresent(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    QFile file(LocalPath(name));
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

void EraseFileQuietly(const QByteArray& name)
{
    QFile::remove(LocalPath(name));
}

void RenameFileQuietly(const QByteArray& oldName, const QByteArray& newName)
{
    // QFile::rename refuses an existing target (and renames without replacing
    // where the system allows it), which is the rule here.
    QFile::rename(LocalPath(oldName), LocalPath(newName));
}
