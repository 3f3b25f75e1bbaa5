#include "platform/text_file.h"

#include "platform/file_names.h"

namespace {

constexpr char LineFeed = 10;
constexpr char CarriageReturn = 13;
// The old end-of-file mark of text files; what follows it is not text.
constexpr char EndOfFileMark = 26;
constexpr qint64 BlockSize = 64 * 1024;

}  // namespace

bool TextFile::Open(const QByteArray& name, QIODevice::OpenMode mode)
{
    Close();
    failed = false;
    file.setFileName(QFile::decodeName(ResolveFileName(name)));
    if (name.isEmpty() || !file.open(mode)) {
        failed = true;
        return false;
    }
    reading = mode & QIODevice::ReadOnly;
    return true;
}

bool TextFile::OpenForReading(const QByteArray& name)
{
    return Open(name, QIODevice::ReadOnly);
}

bool TextFile::Create(const QByteArray& name)
{
    return Open(name, QIODevice::WriteOnly | QIODevice::Truncate);
}

bool TextFile::OpenForAppending(const QByteArray& name)
{
    return Open(name, QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly);
}

bool TextFile::FillBuffer()
{
    if (position < buffer.size())
        return true;
    if (ended || !reading)
        return false;
    buffer = file.read(BlockSize);
    position = 0;
    if (buffer.isEmpty()) {
        if (file.error() != QFileDevice::NoError)
            failed = true;
        ended = true;
        return false;
    }
    return true;
}

bool TextFile::AtEnd()
{
    if (!FillBuffer())
        return true;
    if (buffer[position] == EndOfFileMark) {
        ended = true;
        buffer.clear();
        position = 0;
        return true;
    }
    return false;
}

QByteArray TextFile::ReadLine()
{
    QByteArray line;
    while (FillBuffer()) {
        const char* data = buffer.constData() + position;
        const qsizetype available = buffer.size() - position;
        qsizetype length = 0;
        while (length < available && data[length] != LineFeed && data[length] != CarriageReturn &&
               data[length] != EndOfFileMark)
            ++length;
        line.append(data, length);
        position += length;
        if (length == available)
            continue;
        const char stop = data[length];
        if (stop == EndOfFileMark) {
            ended = true;
            buffer.clear();
            position = 0;
            break;
        }
        ++position;
        if (stop == LineFeed)
            break;
    }
    return line;
}

void TextFile::WriteLine(const QByteArray& line)
{
    if (!file.isOpen() || reading) {
        failed = true;
        return;
    }
    if (file.write(line) != line.size() || file.write("\r\n", 2) != 2)
        failed = true;
}

void TextFile::Flush()
{
    if (file.isOpen() && !reading && !file.flush())
        failed = true;
}

void TextFile::Close()
{
    if (file.isOpen()) {
        if (!reading && !file.flush())
            failed = true;
        file.close();
    }
    buffer.clear();
    position = 0;
    reading = false;
    ended = false;
}
