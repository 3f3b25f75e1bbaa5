/*
 * Takes write access to a path away on construction and gives it back on destruction, through
 * chattr for root and through permission bits otherwise; the flags set on the way in choose how it
 * is undone.
 */
#include "read_only.h"

#include <QFile>
#include <QProcess>

#include "work_dir.h"

namespace {

bool Chattr(const char* flag, const QString& path)
{
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {QString::fromLatin1(flag), path});
    // False too when chattr cannot be started or runs past ten seconds; the exit code means
    // something only after a normal exit.
    return chattr.waitForFinished(10000) && chattr.exitStatus() == QProcess::NormalExit &&
           chattr.exitCode() == 0;
}

}  // namespace

ReadOnly::ReadOnly(const QString& filePath) : path(filePath)
{
    if (RunningAsRoot()) {
        immutable = Chattr("+i", path);
        active = immutable;
    } else {
        QFile::Permissions permissions = QFile::permissions(path);
        permissions &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
        active = QFile::setPermissions(path, permissions);
    }
}

ReadOnly::~ReadOnly()
{
    // When the constructor's attempt failed, both flags are false and nothing is undone.
    if (immutable)
        Chattr("-i", path);
    else if (active)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
}

QString ReadOnlySkipReason(const ReadOnly& readOnly)
{
    if (readOnly.Active())
        return QString();
    return RunningAsRoot() ? QStringLiteral("root writes to read-only files, and chattr +i failed here")
                           : QStringLiteral("the permissions could not be changed");
}
