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

// The converter finds its names by the same rule
// (tool/platform/file_names.cpp), so that both programs end up at one file;
// tests/data/file_name_cases.txt holds the cases both are tested with. An
// entry of exactly the name is taken whatever it is, even a symbolic link
// that leads nowhere: it is that entry that a file written under the name
// replaces (through the link), and whether a link can be followed must not
// decide which of several spellings is taken.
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
    if (name.isEmpty())
        return QByteArray();
    // A name that stat cannot follow (a link that leads nowhere) opens as no
    // file.
    const QByteArray found = ResolveFileName(name);
    struct stat info;
    return stat(found.constData(), &info) == 0 ? found : QByteArray();
}
#endif
