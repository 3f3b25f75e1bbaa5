#include <QtTest>

#include "platform/text_file.h"
#include "work_dir.h"

using Lines = QList<QByteArray>;

class TextFileTest : public QObject {
    Q_OBJECT

private slots:
    void readsLinesByTheLineRules_data();
    void readsLinesByTheLineRules();
    void readsLinesAcrossBlockBoundaries();
    void missingFileReadsAsEmpty();
    void writesEveryLineWithCrLf();
    void createEmptiesAnExistingFile();
    void appendGoesOnAtTheEnd();
    void appendToAMissingFileWritesNothing();
    void opensNamesIgnoringLetterCase();
    void closeIsHarmlessWhenClosed();
};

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
    QTest::newRow("ctrl-z ends the file") << QByteArray("a\nb\x1a" "c\nd\n") << Lines{"a", "b"};
    QTest::newRow("ctrl-z at a line start") << QByteArray("a\n\x1a" "b\n") << Lines{"a"};
    QTest::newRow("ctrl-z first") << QByteArray("\x1a" "a\n") << Lines{};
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
    WriteFileBytes("in.txt", first + "\r\n" + longLine + "\r\nend");
    TextFile file;
    QVERIFY(file.OpenForReading("in.txt"));
    QCOMPARE(ReadAll(file), (Lines{first, longLine, "end"}));
}

void TextFileTest::missingFileReadsAsEmpty()
{
    WorkDir work;
    TextFile file;
    QVERIFY(!file.OpenForReading("missing.txt"));
    QVERIFY(file.Failed());
    QVERIFY(file.AtEnd());
    QVERIFY(file.ReadLine().isEmpty());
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

void TextFileTest::createEmptiesAnExistingFile()
{
    WorkDir work;
    WriteFileBytes("out.txt", "old content\r\n");
    TextFile file;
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
    file.Flush();
    QCOMPARE(ReadFileBytes("out.txt"), QByteArray("first\r\nsecond\r\n"));
    file.Close();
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
    file.Close();
    QCOMPARE(ReadFileBytes("out.txt"), QByteArray("kept\r\n"));
}

QTEST_GUILESS_MAIN(TextFileTest)
#include "text_file_test.moc"
