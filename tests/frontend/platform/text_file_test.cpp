/*
 * Exercises TextFile, which hands out a file as lines and writes lines with CR LF, using files
 * whose exact bytes are given or compared. Two ways of opening for reading are covered: the plain
 * rules, where a lone CR is dropped, and those for saved text, where a CR ends a line and a UTF-16
 * byte-order mark selects conversion to UTF-8. Several tests place a line end, a character or a
 * long line on the edge of a 64 KiB block. The object remembers failures, so errors met while
 * writing are looked for with Failed after Close.
 */
#include <QtTest>

#include <QFileInfo>

#include "file_size_limit.h"
#include "platform/text_file.h"
#include "work_dir.h"

using Lines = QList<QByteArray>;

class TextFileTest : public QObject {
    Q_OBJECT

private slots:
    void readsLinesByTheLineRules_data();
    void readsLinesByTheLineRules();
    void readsLinesAcrossBlockBoundaries();
    void readsSavedTextAsSpreadsheetsWriteIt_data();
    void readsSavedTextAsSpreadsheetsWriteIt();
    void readsSavedTextAcrossBlockBoundaries();
    void missingFileReadsAsEmpty();
    void writesEveryLineWithCrLf();
    void writesLinesAcrossBlockBoundaries();
    void aFailedBlockWriteShowsInFailed();
    void aFullDiskIsSaidInTheUsersWords();
    void createEmptiesAnExistingFile();
    void appendGoesOnAtTheEnd();
    void appendToAMissingFileWritesNothing();
    void opensNamesIgnoringLetterCase();
    void closeIsHarmlessWhenClosed();
};

// Relies on AtEnd turning true as soon as no line remains: for "a\nb\n" it must be true after b,
// or a third, empty line would be collected.
static Lines ReadAll(TextFile& file)
{
    Lines lines;
    while (!file.AtEnd())
        lines.append(file.ReadLine());
    return lines;
}

void TextFileTest::readsLinesByTheLineRules_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Lines>("lines");

    QTest::newRow("empty file") << QByteArray() << Lines{};
    QTest::newRow("line feeds") << QByteArray("a\nb\n") << Lines{"a", "b"};
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << Lines{"a", "b"};
    QTest::newRow("last line without end") << QByteArray("a\r\nb") << Lines{"a", "b"};
    QTest::newRow("empty lines within") << QByteArray("a\n\n\r\nb\n") << Lines{"a", "", "", "b"};
    QTest::newRow("only a line end") << QByteArray("\r\n") << Lines{""};
    QTest::newRow("lone cr dropped") << QByteArray("a\rb\nc\r") << Lines{"ab", "c"};
    // The literal is split because \x1a followed directly by c would be read as one longer hex
    // escape.
    QTest::newRow("ctrl-z ends the file") << QByteArray("a\nb\x1a" "c\nd\n") << Lines{"a", "b"};
    QTest::newRow("ctrl-z at a line start") << QByteArray("a\n\x1a" "b\n") << Lines{"a"};
    QTest::newRow("ctrl-z first") << QByteArray("\x1a" "a\n") << Lines{};
    // Text before the Ctrl-Z on its unfinished line is kept, while a Ctrl-Z at a line start yields
    // no extra empty line.
    QTest::newRow("lone cr, then ctrl-z") << QByteArray("a\rb\x1a\r\nc\n") << Lines{"ab"};
    QTest::newRow("bytes as they are")
        << QByteArray("S\xc3\xa3o \x80\xff\t;\"\n") << Lines{"S\xc3\xa3o \x80\xff\t;\""};
}

void TextFileTest::readsLinesByTheLineRules()
{
    QFETCH(QByteArray, content);
    QFETCH(Lines, lines);
    WorkDir work;
    WriteFileBytes("in.txt", content);
    TextFile file;
    QVERIFY(file.OpenForReading("in.txt"));
    QCOMPARE(ReadAll(file), lines);
    // Reading past the end gives an empty line and, as checked below, does not count as a failure.
    QVERIFY(file.ReadLine().isEmpty());
    file.Close();
    QVERIFY(!file.Failed());
}

void TextFileTest::readsLinesAcrossBlockBoundaries()
{
    WorkDir work;
    // The reader takes the file in 64 KiB blocks: put a CR LF across the
    // first boundary and a line far longer than a block after it.
    QByteArray first(65535, 'a');
    QByteArray longLine(200000, 'b');
    // The 65535 letters and the CR fill the first block of 65536 bytes, so the LF opens the
    // second; the 200000 letters then amount to more than three blocks, and the last line has no
    // line end.
    WriteFileBytes("in.txt", first + "\r\n" + longLine + "\r\nend");
    TextFile file;
    QVERIFY(file.OpenForReading("in.txt"));
    QCOMPARE(ReadAll(file), (Lines{first, longLine, "end"}));
}

void TextFileTest::readsSavedTextAsSpreadsheetsWriteIt_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Lines>("lines");

    QTest::newRow("line feeds") << QByteArray("a\nb\n") << Lines{"a", "b"};
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << Lines{"a", "b"};
    QTest::newRow("cr only") << QByteArray("a\rb\rc") << Lines{"a", "b", "c"};
    QTest::newRow("cr only, final line end") << QByteArray("a\rb\r") << Lines{"a", "b"};
    QTest::newRow("mixed line ends") << QByteArray("a\rb\r\nc\nd") << Lines{"a", "b", "c", "d"};
    // The first CR ends a; the second pairs with the LF and ends an empty line.
    QTest::newRow("cr cr lf: an empty line") << QByteArray("a\r\r\nb") << Lines{"a", "", "b"};
    // The byte looked at after a CR, in case it is an LF, must still be recognised as the end of
    // the file.
    QTest::newRow("ctrl-z after a cr") << QByteArray("a\r\x1a" "b\r") << Lines{"a"};
    // The length is passed because the constructor would otherwise stop at the zero byte.
    QTest::newRow("zero bytes without a byte-order mark stay bytes")
        << QByteArray("a\0b\n", 4) << Lines{QByteArray("a\0b", 3)};
    const QString text = QString::fromUtf8("-8.6, 41.1, \"São\"\r\n-9, 38, \"Sé 😀\"\r\n");
    QTest::newRow("utf-16 little-endian")
        << QByteArray("\xff\xfe") + Utf16(text, false)
        << Lines{"-8.6, 41.1, \"S\xc3\xa3o\"", "-9, 38, \"S\xc3\xa9 \xf0\x9f\x98\x80\""};
    QTest::newRow("utf-16 big-endian")
        << QByteArray("\xfe\xff") + Utf16(text, true)
        << Lines{"-8.6, 41.1, \"S\xc3\xa3o\"", "-9, 38, \"S\xc3\xa9 \xf0\x9f\x98\x80\""};
    QTest::newRow("utf-16 with cr only")
        << QByteArray("\xff\xfe") + Utf16("a\rb\r", false) << Lines{"a", "b"};
    // After the mark come 61 00 62 00 63: the last byte has no partner to form a unit.
    QTest::newRow("utf-16, odd last byte dropped")
        << QByteArray("\xff\xfe") + Utf16("ab", false) + "c" << Lines{"ab"};
    QTest::newRow("utf-16 byte-order mark only") << QByteArray("\xfe\xff") << Lines{};
}

void TextFileTest::readsSavedTextAsSpreadsheetsWriteIt()
{
    QFETCH(QByteArray, content);
    QFETCH(Lines, lines);
    WorkDir work;
    WriteFileBytes("in.csv", content);
    TextFile file;
    QVERIFY(file.OpenSavedTextForReading("in.csv"));
    QCOMPARE(ReadAll(file), lines);
    file.Close();
    QVERIFY(!file.Failed());
}

void TextFileTest::readsSavedTextAcrossBlockBoundaries()
{
    WorkDir work;
    {
        // A CR that ends the first block, its LF the first byte of the next.
        const QByteArray first(65535, 'a');
        WriteFileBytes("in.csv", first + "\r\nb\rc");
        TextFile file;
        QVERIFY(file.OpenSavedTextForReading("in.csv"));
        QCOMPARE(ReadAll(file), (Lines{first, "b", "c"}));
    }
    {
        // A surrogate pair split by the first block's end.
        const QString first(32766, QLatin1Char('a'));
        const QString emoji = QString::fromUtf8("😀");
        // The mark's 2 bytes and 32766 letters of 2 bytes make 65534, so the high surrogate ends
        // the first block and the low one opens the next; both are needed before the character can
        // be written as UTF-8.
        WriteFileBytes("in.csv", QByteArray("\xff\xfe") + Utf16(first + emoji + "\rz", false));
        TextFile file;
        QVERIFY(file.OpenSavedTextForReading("in.csv"));
        QCOMPARE(ReadAll(file), (Lines{first.toUtf8() + "\xf0\x9f\x98\x80", "z"}));
    }
}

void TextFileTest::missingFileReadsAsEmpty()
{
    WorkDir work;
    TextFile file;
    QVERIFY(!file.OpenForReading("missing.txt"));
    QVERIFY(file.Failed());
    // AtEnd must hold after a failed open, or a loop such as ReadAll would never finish.
    QVERIFY(file.AtEnd());
    QVERIFY(file.ReadLine().isEmpty());
    // Writing without an open file is ignored and must not create one.
    file.WriteLine("ignored");
    file.Close();
    QVERIFY(!FileExists("missing.txt"));
}

void TextFileTest::writesEveryLineWithCrLf()
{
    WorkDir work;
    TextFile file;
    QVERIFY(file.Create("out.txt"));
    file.WriteLine("one");
    file.WriteLine("");
    file.WriteLine("tr\xc3\xaas");
    file.Close();
    QVERIFY(!file.Failed());
    QCOMPARE(ReadFileBytes("out.txt"), QByteArray("one\r\n\r\ntr\xc3\xaas\r\n"));
}

void TextFileTest::writesLinesAcrossBlockBoundaries()
{
    WorkDir work;
    // Written lines reach the file in 64 KiB blocks: one line that fills the
    // first block with its CR LF, one made of parts and far longer than a
    // block, and a short one left for Close.
    const QByteArray first(65534, 'a');
    const QByteArray longPart(200000, 'b');
    TextFile file;
    QVERIFY(file.Create("out.txt"));
    // 65534 letters and the CR LF make exactly 65536 bytes.
    file.WriteLine(first);
    // The parts are joined with no separator and get a single CR LF; the empty part adds nothing.
    file.WriteJoinedLine({"<", longPart, "", ">"});
    file.WriteLine("end");
    file.Close();
    QVERIFY(!file.Failed());
    QCOMPARE(ReadFileBytes("out.txt"), first + "\r\n<" + longPart + ">\r\nend\r\n");
}

void TextFileTest::aFailedBlockWriteShowsInFailed()
{
#ifdef _WIN32
    QSKIP("needs a file-size limit");
#else
    WorkDir work;
    TextFile file;
    // Declared out here so that the checks can wait until the limit's scope has ended.
    bool created = false;
    {
        // A file-size limit, since a read-only file is still writable for root.
        const FileSizeLimit limit(1000);
        QVERIFY(limit.Active());
        created = file.Create("out.txt");
        // 5000 lines of 18 characters and CR LF are 100000 bytes, more than one block, so a block
        // write fails inside the loop and the error has to survive the later writes and Close.
        for (int i = 0; i < 5000; ++i)
            file.WriteLine("a line of the file");
        file.Close();
    }
    QVERIFY(created);
    QVERIFY(file.Failed());
    // The system's cause, for the message that the user sees.
    QVERIFY(!file.FailureReason().isEmpty());
#endif
}

// /dev/full answers every write as a full disk does.
void TextFileTest::aFullDiskIsSaidInTheUsersWords()
{
#ifdef _WIN32
    QSKIP("needs /dev/full");
#else
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("this system has no /dev/full");
    TextFile file;
    // Opening the device succeeds; the error appears when a block is written.
    QVERIFY(file.Create("/dev/full"));
    for (int i = 0; i < 5000; ++i)
        file.WriteLine("a line of the file");
    file.Close();
    QVERIFY(file.Failed());
    QCOMPARE(file.FailureReason(), QString::fromUtf8("o disco está cheio"));
#endif
}

void TextFileTest::createEmptiesAnExistingFile()
{
    WorkDir work;
    WriteFileBytes("out.txt", "old content\r\n");
    TextFile file;
    // No line is written, so creating and closing alone have to remove the old content.
    QVERIFY(file.Create("out.txt"));
    file.Close();
    QCOMPARE(ReadFileBytes("out.txt"), QByteArray());
}

void TextFileTest::appendGoesOnAtTheEnd()
{
    WorkDir work;
    WriteFileBytes("out.txt", "first\r\n");
    TextFile file;
    QVERIFY(file.OpenForAppending("out.txt"));
    file.WriteLine("second");
    file.Close();
    QVERIFY(!file.Failed());
    QCOMPARE(ReadFileBytes("out.txt"), QByteArray("first\r\nsecond\r\n"));
}

void TextFileTest::appendToAMissingFileWritesNothing()
{
    WorkDir work;
    TextFile file;
    QVERIFY(!file.OpenForAppending("missing.txt"));
    file.WriteLine("lost");
    file.Close();
    QVERIFY(file.Failed());
    QVERIFY(!FileExists("missing.txt"));
}

void TextFileTest::opensNamesIgnoringLetterCase()
{
    WorkDir work;
    WriteFileBytes("igo.kml", "decoded\n");
    TextFile file;
    QVERIFY(file.OpenForAppending("iGO.kml"));
    file.WriteLine("appended");
    file.Close();
    // Appending under another spelling has to reach igo.kml rather than add a second file beside
    // it.
    QCOMPARE(DirectoryEntries(), QStringList{"igo.kml"});
    QVERIFY(file.OpenForReading("IGO.KML"));
    QCOMPARE(ReadAll(file), (Lines{"decoded", "appended"}));
}

void TextFileTest::closeIsHarmlessWhenClosed()
{
    WorkDir work;
    TextFile file;
    file.Close();
    QVERIFY(file.Create("out.txt"));
    file.WriteLine("kept");
    file.Close();
    // The first Close already wrote the line out; a second must not write it again.
    file.Close();
    QCOMPARE(ReadFileBytes("out.txt"), QByteArray("kept\r\n"));
}

QTEST_GUILESS_MAIN(TextFileTest)
#include "text_file_test.moc"
