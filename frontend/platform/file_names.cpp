#include "platform/file_names.h"

#include <QFile>

#ifdef _WIN32
// The Windows file systems already ignore letter case.
QByteArray ResolveFileName(const QByteArray& name)
{
    return name;
}

QByteArray ExistingFileNameAsTheToolFindsIt(const QByteArray& name)
{
    return !name.isEmpty() && QFile::exists(QFile::decodeName(name)) ? name : QByteArray();
}
#else
#include <dirent.h>
#include <sys/stat.h>

namespace {

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Only ASCII letters fold: bytes of multi-byte characters compare exactly.
bool AsciiEqualNoCase(const QByteArray& a, const char* b)
{
    qsizetype i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

}  // namespace

QByteArray ResolveFileName(const QByteArray& name)
{
    struct stat info;
    if (name.isEmpty() || lstat(name.constData(), &info) == 0)
        return name;
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray directoryPart = name.left(slash + 1);
    const QByteArray base = name.mid(slash + 1);
    if (base.isEmpty())
        return name;
    DIR* directory = opendir(directoryPart.isEmpty() ? "." : directoryPart.constData());
    if (directory == nullptr)
        return name;
    // Of several matches take the smallest name, so that the choice does not
    // depend on the order in which the directory lists its entries.
    QByteArray found;
    while (const struct dirent* entry = readdir(directory)) {
        if (AsciiEqualNoCase(base, entry->d_name) && (found.isEmpty() || found > entry->d_name))
            found = entry->d_name;
    }
    closedir(directory);
    return found.isEmpty() ? name : directoryPart + found;
}

QByteArray ExistingFileNameAsTheToolFindsIt(const QByteArray& name)
{
    struct stat info;
    if (name.isEmpty())
        return QByteArray();
    if (stat(name.constData(), &info) == 0)
        return name;
    const QByteArray found = ResolveFileName(name);
    // ResolveFileName gives name back when nothing else matches; a name that
    // stat cannot follow is a dangling link, which opens as no file.
    return found != name ? found : QByteArray();
}
#endif
