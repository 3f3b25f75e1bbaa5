#ifndef FAROVI_TEXT_FILE_H
#define FAROVI_TEXT_FILE_H

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <initializer_list>
#include <optional>

// A text file read and written line by line, with the line rules of the
// files the front end exchanges (which the category CSV files follow too):
// - a line ends at a line feed; carriage returns are dropped, the one before
//   the line feed as part of the line end, a lone one from within the line;
// - a byte 26 (Ctrl-Z) ends the file as the physical end does;
// - a last line without a line end is still read, lines have no length limit;
// - every line written ends with carriage return and line feed.
// No operation reports an error by itself: a failure leaves the file closed
// (or drops the write) and sets Failed(). Lines are bytes, taken as they are.
// Written lines are collected into blocks: they reach the file at the latest
// with Close, and a failed write shows in Failed() from then on.
// Names go through ResolveFileName.
class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Each of the opens closes what was open before.
    bool OpenForReading(const QByteArray& name);
    // For files that people save from spreadsheets and editors: a lone
    // carriage return ends a line as well (the old Macintosh line end), and a
    // file that begins with a UTF-16 byte-order mark (FF FE or FE FF) is read
    // as UTF-16 and yields its lines in UTF-8.
    bool OpenSavedTextForReading(const QByteArray& name);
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

    void WriteLine(QByteArrayView line);
    // One line made of the parts, one after the other, without joining them
    // into a text of their own first.
    void WriteJoinedLine(std::initializer_list<QByteArrayView> parts);
    // Harmless on a closed file.
    void Close();

    // An operation failed since the last open.
    bool Failed() const { return failed; }
    // The system's reason for the first failure since the last open ("No
    // space left on device"); empty when nothing failed.
    QString FailureReason() const { return failureReason; }

private:
    bool Open(const QByteArray& name, QIODevice::OpenMode mode);
    // Reads the next block when the buffer is used up; false at the end.
    bool FillBuffer();
    bool CanWrite();
    void Fail();
    // After a line ended by a carriage return: a line feed right after it
    // belongs to the same line end.
    void SkipLineFeedAfterCarriageReturn();
    // Hands the collected lines to the file once they fill a block (always
    // with all).
    void WritePending(bool all);

    QFile file;
    QByteArray buffer;
    QByteArray pending;  // lines written and not yet handed to the file
    qsizetype position = 0;
    QString failureReason;
    // Set for UTF-16 files: the blocks read are decoded into UTF-8.
    std::optional<QStringDecoder> decoder;
    QString heldHighSurrogate;
    bool reading = false;
    bool carriageReturnEndsLine = false;
    bool lineFeedMaySkip = false;
    bool ended = false;
    bool failed = false;
};

#endif
