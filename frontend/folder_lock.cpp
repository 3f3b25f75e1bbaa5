#include "folder_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include "platform/process_alive.h"
#include "start_up.h"

namespace {

QString LockPath()
{
    return QString::fromLatin1(kFolderLockName);
}

// What a lock says; holder 0 when it names no process (empty, unreadable,
// another layout).
struct LockContent {
    qint64 holder = 0;
    QString computer;
    QList<KmlCopy> copies;
    bool ownKml = false;
    QDateTime written;
};

LockContent ReadLock()
{
    LockContent content;
    content.written = QFileInfo(LockPath()).lastModified();
    QFile file(LockPath());
    if (!file.open(QIODevice::ReadOnly))
        return content;
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    bool number = false;
    const qint64 holder = lines.value(0).trimmed().toLongLong(&number);
    if (!number || lines.size() < 3)
        return content;
    content.holder = holder;
    content.computer = QString::fromUtf8(lines.value(2).trimmed());
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QList<QByteArray> names = lines[i].split('\t');
        if (names.size() != 2 || names[1].trimmed().isEmpty())
            continue;
        if (names[0].isEmpty())
            content.ownKml = true;
        else
            content.copies.append({names[1].trimmed(), names[0].trimmed()});
    }
    return content;
}

}  // namespace

FolderLock::~FolderLock()
{
    if (taken)
        QFile::remove(LockPath());
}

// 4711\nFarovi\nportatil\nigo-20270102-092000.kml\tigo.kml\n\tigo.kml\n
QByteArray FolderLock::Content(const QList<KmlCopy>& copies, bool ownKml) const
{
    QByteArray content = QByteArray::number(QCoreApplication::applicationPid()) + "\nFarovi\n" +
                         QSysInfo::machineHostName().toUtf8() + "\n";
    for (const KmlCopy& copy : copies)
        content += copy.copy + "\t" + copy.original + "\n";
    if (ownKml)
        content += "\tigo.kml\n";
    return content;
}

// NewOnly makes the file only where none is: of two front ends that start
// at once, one gets it.
bool FolderLock::Create()
{
    QFile file(LockPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QByteArray content = Content({}, false);
    taken = file.write(content) == content.size() && file.flush();
    file.close();
    if (!taken)
        file.remove();
    return taken;
}

FolderLock::Outcome FolderLock::Take(bool takeForeign)
{
    if (taken)
        return Outcome::Taken;
    if (Create())
        return Outcome::Taken;
    if (!QFileInfo::exists(LockPath()))
        return Outcome::FolderReadOnly;

    const LockContent held = ReadLock();
    if (held.holder != 0) {
        const bool here = held.computer == QSysInfo::machineHostName();
        if (here && held.holder != QCoreApplication::applicationPid() && ProcessRunning(held.holder))
            return Outcome::HeldHere;
        if (!here && !takeForeign) {
            otherComputer = held.computer;
            return Outcome::HeldElsewhere;
        }
    }
    QFile old(LockPath());
    if (!old.remove()) {
        reason = LockPath() + QStringLiteral(": ") + old.errorString();
        return Outcome::Failed;
    }
    // Another front end that took the lock over in the same moment has it.
    if (!Create())
        return QFileInfo::exists(LockPath()) ? Outcome::HeldHere : Outcome::FolderReadOnly;
    leftBefore = held.copies;
    ownKmlBefore = held.ownKml;
    lockTimeBefore = held.written;
    return Outcome::Taken;
}

bool FolderLock::Record(const QList<KmlCopy>& copies, bool ownKml)
{
    if (!taken)
        return false;
    QFile file(LockPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray content = Content(copies, ownKml);
    return file.write(content) == content.size() && file.flush();
}
