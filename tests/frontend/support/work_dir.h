#ifndef FAROVI_TESTS_WORK_DIR_H
#define FAROVI_TESTS_WORK_DIR_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary directory that is the working directory for the object's
// lifetime (the front end works on fixed names there), removed at the end.
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    QString Path() const { return directory.path(); }
    QString File(const QString& name) const { return directory.filePath(name); }

private:
    QTemporaryDir directory;
    QString previous;
};

// Whole-file helpers, relative to the working directory; binary.
void WriteFileBytes(const QString& name, const QByteArray& bytes);
QByteArray ReadFileBytes(const QString& name);
bool FileExists(const QString& name);
// text as UTF-16 bytes, without a byte-order mark.
QByteArray Utf16(const QString& text, bool bigEndian);
// Names in the working directory, sorted.
QStringList DirectoryEntries();
// An executable shell script name holding body after "#!/bin/sh".
void WriteScript(const QString& path, const QByteArray& body);
// A fake converter that the system can start, for the tests that run on
// Windows too: the shell script shBody at path, or on Windows the batch file
// path + ".cmd" holding cmdBody after "@echo off" (line feeds become CR LF).
// Returns the program's path.
QString WriteFakeTool(const QString& path, const QByteArray& shBody, const QByteArray& cmdBody);
// The lines of bytes split at CR LF; a final CR LF gives no extra line.
QList<QByteArray> CrLfLines(const QByteArray& bytes);

// True when the tests run as root, where read-only files are still writable.
bool RunningAsRoot();

// The built converter, from the environment variable LUMTRA_BIN.
QString ToolPath();

#endif
