/*
 * Settles the program's starting folder from its one optional argument. FolderArgument's bytes
 * feed both other functions, so the three share one encoding per platform: UTF-8 on Windows,
 * argv's own bytes elsewhere.
 */
#include "platform/working_folder.h"

#ifdef _WIN32
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

QByteArray FolderArgument(int, char*[])
{
    // argv holds the ANSI code page's version of the names, which loses
    // every character outside it.
    return QCoreApplication::arguments().value(1).toUtf8();
}

QString FolderArgumentText(const QByteArray& argument)
{
    return QString::fromUtf8(argument);
}

bool EnterFolderOf(const QByteArray& name)
{
    const QFileInfo info(QString::fromUtf8(name));
    if (name.isEmpty() || !info.exists())
        return false;
    // For a file, absolutePath is the folder that holds it, even when the name was given without
    // one.
    return QDir::setCurrent(info.isDir() ? info.filePath() : info.absolutePath());
}
#else
#include <sys/stat.h>
#include <unistd.h>

QByteArray FolderArgument(int argc, char* argv[])
{
    return argc > 1 ? QByteArray(argv[1]) : QByteArray();
}

QString FolderArgumentText(const QByteArray& argument)
{
    return QString::fromLocal8Bit(argument);
}

bool EnterFolderOf(const QByteArray& name)
{
    struct stat info;
    if (name.isEmpty() || stat(name.constData(), &info) != 0)
        return false;
    if (S_ISDIR(info.st_mode))
        return chdir(name.constData()) == 0;
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return true;  // a file of the working directory
    // The slash at 0 in "/a.csv" would leave an empty name, so the root is named outright;
    // "/data/a.csv" gives "/data".
    const QByteArray folder = slash == 0 ? QByteArray("/") : name.left(slash);
    return chdir(folder.constData()) == 0;
}
#endif
