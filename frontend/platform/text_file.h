#ifndef FAROVI_TEXT_FILE_H
#define FAROVI_TEXT_FILE_H

#include <QByteArray>
#include <QFile>

// A text file read and written line by line, with the line rules of the
// files the front end exchanges (which the category CSV files follow too):
// - a line ends at a line feed; carriage returns are dropped, the one before
//   the line feed as part of the line end, a lone one from within the line;
// - a byte 26 (Ctrl-Z) ends the file as the physical end does;
// - a last line without a line end is still read, lines have no length limit;
// - every line written ends with carriage return and line feed.
// No operation reports an error by itself: a failure leaves the file closed
// (or drops the write) and sets Failed(). Lines are bytes, taken as they are.
// Names go through ResolveFileName.
class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Each of the three opens closes what was open before.
    bool OpenForReading(const QByteArray& name);
    // Creates the file, or empties it when it exists.
    bool Create(const QByteArray& name);
    // Writing goes on at the end; the file must exist already.
    bool OpenForAppending(const QByteArray& name);

    // True when no line is left: at the physical end, at a byte 26, or when
    // the file is not open for reading. Tested before each ReadLine, so an
    // empty file yields no line and a final line end no extra empty line.
    bool AtEnd();
    // The next line without its line end; empty at the end.
    QByteArray ReadLine();

    void WriteLine(const QByteArray& line);
    // Hands what was written so far to the system.
    void Flush();
    // Harmless on a closed file.
    void Close();

    bool IsOpen() const { return file.isOpen(); }
    // An operation failed since the last open.
    bool Failed() const { return failed; }

private:
    bool Open(const QByteArray& name, QIODevice::OpenMode mode);
    // Reads the next block when the buffer is used up; false at the end.
    bool FillBuffer();

    QFile file;
    QByteArray buffer;
    qsizetype position = 0;
    bool reading = false;
    bool ended = false;
    bool failed = false;
};

#endif
