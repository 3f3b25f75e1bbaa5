/*
 * Gives tests a throwaway current directory and small file helpers whose relative names resolve
 * inside it. WorkDir switches the directory of the whole process, so nested objects must end in
 * reverse order of construction. Helpers that cannot open a file stay silent: a write does nothing
 * and a read gives empty bytes.
 */
#include "work_dir.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#ifndef _WIN32
#include <unistd.h>
#endif

WorkDir::WorkDir() : previous(QDir::currentPath())
{
    QDir::setCurrent(directory.path());
}

WorkDir::~WorkDir()
{
    // Must come before the members are destroyed: QTemporaryDir then deletes the folder, and
    // Windows does not remove a current directory.
    QDir::setCurrent(previous);
}

void WriteFileBytes(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray Utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    // Works per UTF-16 unit: U+00E9 gives 00 E9 big-endian and E9 00 little-endian; a surrogate
    // pair is two units, each ordered by itself.
    for (const QChar unit : text) {
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xff);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

QByteArray ReadFileBytes(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool FileExists(const QString& name)
{
    return QFile::exists(name);
}

QStringList DirectoryEntries()
{
    return QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                     QDir::Name);
}

void WriteScript(const QString& path, const QByteArray& body)
{
    WriteFileBytes(path, "#!/bin/sh\n" + body);
    // A newly written file has no execute permission, so the system could not start it without
    // this.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup);
}

QString WriteFakeTool(const QString& path, const QByteArray& shBody, const QByteArray& cmdBody)
{
#ifdef _WIN32
    (void)shBody;
    QByteArray batch = "@echo off\n" + cmdBody;
    // cmdBody must hold bare line feeds, as a CR LF in it would become CR CR LF.
    batch.replace("\n", "\r\n");
    WriteFileBytes(path + ".cmd", batch);
    return path + ".cmd";
#else
    (void)cmdBody;
    WriteScript(path, shBody);
    return path;
#endif
}

QList<QByteArray> CrLfLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty piece, dropped here; empty input thus
    // gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

bool RunningAsRoot()
{
#ifdef _WIN32
    // Windows itself keeps a read-only file from being written; wine run by
    // root does not: it leaves the check to the host, which lets root write.
    // So the answer is what a read-only file does here.
    static const bool writable = [] {
        const QString probe = QDir::temp().filePath(QStringLiteral("farovi-read-only-probe"));
        QFile::remove(probe);
        WriteFileBytes(probe, "x");
        QFile::setPermissions(probe, QFile::ReadOwner);
        QFile file(probe);
        const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Append);
        file.close();
        // Windows refuses to delete a read-only file, so write permission returns before the
        // removal.
        QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(probe);
        return opened;
    }();
    return writable;
#else
    return geteuid() == 0;
#endif
}

QString ToolPath()
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("LUMTRA_BIN"));
}
