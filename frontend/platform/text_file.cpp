#include "platform/text_file.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <cstring>

#include "platform/file_names.h"
#include "platform/platform_texts.h"

namespace {

bool DiskFull(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    const QStorageInfo volume(QFileInfo(fileName).absolutePath());
    return volume.isValid() && volume.bytesAvailable() == 0;
}

constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;
// The old end-of-file mark of text files; what follows it is not text.
constexpr char kEndOfFileMark = 26;
constexpr qsizetype kBlockSize = 64 * 1024;

// The length of data up to its first line feed, carriage return or end of
// file mark (all of it when there is none): the bytes that belong to the line
// as they are. Searched for one at a time, each only before the one found so
// far: a byte-by-byte test of all three was most of the time of reading.
qsizetype StopOf(const char* data, qsizetype length)
{
    for (const char stop : {kLineFeed, kCarriageReturn, kEndOfFileMark}) {
        if (const void* found = std::memchr(data, stop, size_t(length)))
            length = static_cast<const char*>(found) - data;
    }
    return length;
}

}  // namespace

bool TextFile::Open(const QByteArray& name, QIODevice::OpenMode mode)
{
    Close();
    failed = false;
    failureReason.clear();
    decoder.reset();
    heldHighSurrogate.clear();
    carriageReturnEndsLine = false;
    lineFeedMaySkip = false;
    file.setFileName(QFile::decodeName(ResolveFileName(name)));
    if (name.isEmpty() || !file.open(mode)) {
        Fail();
        return false;
    }
    reading = mode & QIODevice::ReadOnly;
    return true;
}

bool TextFile::OpenForReading(const QByteArray& name)
{
    return Open(name, QIODevice::ReadOnly);
}

// A UTF-16 file holds a zero byte in every other byte of plain text, which
// no line of the front end's files may carry on: it is decoded, block by
// block, and read on as UTF-8 (the decoder keeps what a block splits and
// drops the byte-order mark).
bool TextFile::OpenSavedTextForReading(const QByteArray& name)
{
    if (!Open(name, QIODevice::ReadOnly))
        return false;
    carriageReturnEndsLine = true;
    const QByteArray start = file.peek(2);
    if (start == "\xFF\xFE")
        decoder.emplace(QStringConverter::Utf16LE);
    else if (start == "\xFE\xFF")
        decoder.emplace(QStringConverter::Utf16BE);
    return true;
}

// A full disk is said in the user's words: the system's text for it comes
// untranslated, or, where the failure showed only at the close, as an
// unknown error.
void TextFile::Fail()
{
    if (!failed) {
        const QFileDevice::FileError error = file.error();
        const bool noRoom = error == QFileDevice::ResourceError ||
                            (!reading && error != QFileDevice::OpenError && DiskFull(file.fileName()));
        failureReason = noRoom ? QString::fromUtf8(PlatformTexts::kDiskFull) : file.errorString();
    }
    failed = true;
}

// Written files are unbuffered in QFile: the lines are collected here, in
// blocks, since two calls into QFile per line were a large part of the time
// of copying a large KML file.
bool TextFile::Create(const QByteArray& name)
{
    return Open(name, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

bool TextFile::OpenForAppending(const QByteArray& name)
{
    return Open(name, QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly |
                          QIODevice::Unbuffered);
}

bool TextFile::FillBuffer()
{
    if (position < buffer.size())
        return true;
    if (ended || !reading)
        return false;
    position = 0;
    do {
        buffer = file.read(kBlockSize);
        if (buffer.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                Fail();
            ended = true;
            return false;
        }
        // A block of one byte may decode to nothing yet, and a character
        // outside the BMP may have its two halves in two blocks: the first
        // half waits for the next block.
        if (decoder) {
            QString text = heldHighSurrogate + QString((*decoder)(buffer));
            heldHighSurrogate.clear();
            if (!text.isEmpty() && text.back().isHighSurrogate()) {
                heldHighSurrogate = text.back();
                text.chop(1);
            }
            buffer = text.toUtf8();
        }
    } while (buffer.isEmpty());
    return true;
}

void TextFile::SkipLineFeedAfterCarriageReturn()
{
    if (!lineFeedMaySkip)
        return;
    lineFeedMaySkip = false;
    if (FillBuffer() && buffer[position] == kLineFeed)
        ++position;
}

bool TextFile::AtEnd()
{
    SkipLineFeedAfterCarriageReturn();
    if (!FillBuffer())
        return true;
    if (buffer[position] == kEndOfFileMark) {
        ended = true;
        buffer.clear();
        position = 0;
        return true;
    }
    return false;
}

QByteArray TextFile::ReadLine()
{
    SkipLineFeedAfterCarriageReturn();
    QByteArray line;
    while (FillBuffer()) {
        const char* data = buffer.constData() + position;
        const qsizetype available = buffer.size() - position;
        const qsizetype length = StopOf(data, available);
        // Most lines lie within one block: made in one allocation of their size.
        if (line.isEmpty())
            line = QByteArray(data, length);
        else
            line.append(data, length);
        position += length;
        if (length == available)
            continue;
        const char stop = data[length];
        if (stop == kEndOfFileMark) {
            ended = true;
            buffer.clear();
            position = 0;
            break;
        }
        ++position;
        if (stop == kLineFeed)
            break;
        if (carriageReturnEndsLine) {
            lineFeedMaySkip = true;
            break;
        }
    }
    return line;
}

bool TextFile::CanWrite()
{
    if (!file.isOpen() || reading) {
        Fail();
        return false;
    }
    return true;
}

void TextFile::WritePending(bool all)
{
    if (pending.isEmpty() || (!all && pending.size() < kBlockSize))
        return;
    if (file.write(pending) != pending.size())
        Fail();
    pending.resize(0);
}

void TextFile::WriteLine(QByteArrayView line)
{
    WriteJoinedLine({line});
}

void TextFile::WriteJoinedLine(std::initializer_list<QByteArrayView> parts)
{
    if (!CanWrite())
        return;
    qsizetype length = 2;
    for (const QByteArrayView part : parts)
        length += part.size();
    qsizetype at = pending.size();
    if (pending.capacity() < at + length)
        pending.reserve(qMax(2 * kBlockSize, at + length));
    pending.resize(at + length);
    char* to = pending.data();
    for (const QByteArrayView part : parts) {
        if (part.isEmpty())
            continue;
        std::memcpy(to + at, part.data(), size_t(part.size()));
        at += part.size();
    }
    std::memcpy(to + at, "\r\n", 2);
    WritePending(false);
}

void TextFile::Close()
{
    if (file.isOpen()) {
        if (!reading) {
            WritePending(true);
            if (!file.flush())
                Fail();
        }
        file.close();
        // The system's close may still report a write that did not reach
        // the file.
        if (!reading && file.error() != QFileDevice::NoError)
            Fail();
    }
    pending.clear();
    buffer.clear();
    position = 0;
    reading = false;
    ended = false;
}
