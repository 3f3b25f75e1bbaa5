/*
 * Resolves both names, then leaves the replacement to one system call, turning its error code into
 * text for the caller on failure.
 */
#include "platform/file_move_over.h"

#include <QFile>

#include "platform/file_names.h"

#ifdef _WIN32
#include <windows.h>

#include <system_error>

bool MoveFileOver(const QByteArray& from, const QByteArray& to, QString* reason)
{
    const std::wstring source = QFile::decodeName(ResolveFileName(from)).toStdWString();
    const std::wstring target = QFile::decodeName(ResolveFileName(to)).toStdWString();
    // Without the replace flag the call fails when the target exists; write-through makes it
    // return only once the move is on disk.
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *reason = QString::fromStdString(std::system_category().message(int(GetLastError())));
    return false;
}
#else
#include <cerrno>
#include <cstdio>
#include <cstring>

bool MoveFileOver(const QByteArray& from, const QByteArray& to, QString* reason)
{
    // POSIX rename replaces an existing target atomically, and fails across file systems instead
    // of copying.
    if (std::rename(ResolveFileName(from).constData(), ResolveFileName(to).constData()) == 0)
        return true;
    *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
#endif
