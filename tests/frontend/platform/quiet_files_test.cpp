/*
 * Checks name lookup, the presence test, deletion and renaming against real files on disk. A
 * WorkDir is set up before any file is touched, because the names used after it are relative.
 * Files are then laid down with WriteFileBytes, the function under test is called, often in
 * another letter case, and the folder's entries or the bytes are compared. The lookup test is
 * driven by rows and has its own expectations for Windows, where names pass through unchanged.
 */
#include <QtTest>

#include <QDir>
#include <QFile>

#include "platform/file_names.h"
#include "platform/quiet_files.h"
#include "work_dir.h"

class QuietFilesTest : public QObject {
    Q_OBJECT

private slots:
    void resolvesNamesIgnoringAsciiCase_data();
    void resolvesNamesIgnoringAsciiCase();
    void filePresentNeedsAFileOpenForWriting();
    void filePresentCountsAReadOnlyFileAsAbsent();
    void eraseDeletesQuietly();
    void renameNeverReplacesAFile();
    void renameFindsBothNamesIgnoringCase();
};

void QuietFilesTest::resolvesNamesIgnoringAsciiCase_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("resolved");

    QTest::newRow("exact") << QStringList{"igo.db"} << QByteArray("igo.db") << QByteArray("igo.db");
    QTest::newRow("other case") << QStringList{"iGO.db"} << QByteArray("igo.db")
                                << QByteArray("iGO.db");
    // All three spellings exist, and the exact one wins although IGO.KML comes first in byte
    // order.
    QTest::newRow("exact preferred") << QStringList{"IGO.KML", "iGO.kml", "igo.kml"}
                                     << QByteArray("iGO.kml") << QByteArray("iGO.kml");
    // No exact match: 'I' is 0x49 and 'i' is 0x69, so IGO.kml precedes igo.KML in byte order and
    // is the one chosen.
    QTest::newRow("smallest of several") << QStringList{"igo.KML", "IGO.kml"}
                                         << QByteArray("igo.kml") << QByteArray("IGO.kml");
    QTest::newRow("none: as given") << QStringList{"other.kml"} << QByteArray("iGO.kml")
                                    << QByteArray("iGO.kml");
    QTest::newRow("category") << QStringList{"PRAIAS.CSV"} << QByteArray("Praias.csv")
                              << QByteArray("PRAIAS.CSV");
    // Only ASCII letters fold: an accented letter in another case is another name.
    QTest::newRow("accents compare exactly")
        << QStringList{QString::fromUtf8("MUSEUS DO CÔA.csv")}
        << QByteArray("museus do c\xc3\x94" "a.csv")
        << QByteArray("MUSEUS DO C\xc3\x94" "A.csv");
    // The file holds ô (C3 B4) and the name asks for Ô (C3 94), so nothing matches and the name
    // comes back as given.
    QTest::newRow("accent case differs")
        << QStringList{QString::fromUtf8("Côa.csv")} << QByteArray("C\xc3\x94" "a.csv")
        << QByteArray("C\xc3\x94" "a.csv");
    QTest::newRow("in a directory") << QStringList{"sub/Praias.csv"} << QByteArray("sub/praias.CSV")
                                    << QByteArray("sub/Praias.csv");
    QTest::newRow("empty") << QStringList{} << QByteArray() << QByteArray();
}

void QuietFilesTest::resolvesNamesIgnoringAsciiCase()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, resolved);
    WorkDir work;
    // Needed by the row that writes sub/Praias.csv; in the other rows the folder stays empty.
    QDir().mkdir("sub");
    for (const QString& file : files)
        WriteFileBytes(file, "x");
#ifdef _WIN32
    // The file systems of Windows fold letter case themselves (accented
    // letters too): a name is used as given, and reaches the file of any
    // spelling.
    QCOMPARE(ResolveFileName(name), name);
    bool ascii = true;
    // Without the cast, a byte such as 0xC3 would be negative where char is signed, and would pass
    // as ASCII.
    for (const char c : name)
        ascii = ascii && uchar(c) < 0x80;
    // Rows with several files are left out, since their spellings would share one file here.
    if (files.size() == 1 && ascii && files[0].compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
        QVERIFY(QFile::exists(QFile::decodeName(name)));
    (void)resolved;
#else
    QCOMPARE(ResolveFileName(name), resolved);
#endif
}

void QuietFilesTest::filePresentNeedsAFileOpenForWriting()
{
    WorkDir work;
    // An empty file still counts as present.
    WriteFileBytes("Praias.csv", "");
    QDir().mkdir("pasta.csv");
    QVERIFY(FilePresent("Praias.csv"));
    QVERIFY(FilePresent("praias.csv"));
    QVERIFY(!FilePresent("Museus.csv"));
    QVERIFY(!FilePresent(""));
    QVERIFY(!FilePresent("pasta.csv"));
    // Never creates what it looks for.
    QCOMPARE(DirectoryEntries(), (QStringList{"Praias.csv", "pasta.csv"}));
}

void QuietFilesTest::filePresentCountsAReadOnlyFileAsAbsent()
{
    // Root is not bound by the permission bits, so the file would still open for writing and count
    // as present.
    if (RunningAsRoot())
        QSKIP("root may write to a read-only file");
    WorkDir work;
    WriteFileBytes("igo.db", "x");
    QFile::setPermissions("igo.db", QFile::ReadOwner);
    QVERIFY(!FilePresent("igo.db"));
}

void QuietFilesTest::eraseDeletesQuietly()
{
    WorkDir work;
    WriteFileBytes("IGO.kml", "x");
    EraseFileQuietly("igo.kml");
    QVERIFY(DirectoryEntries().isEmpty());
    // The file is already gone: a second call must simply return.
    EraseFileQuietly("igo.kml");
}

void QuietFilesTest::renameNeverReplacesAFile()
{
    WorkDir work;
    WriteFileBytes("lixo.kml", "new");
    WriteFileBytes("igo.kml", "old");
    RenameFileQuietly("lixo.kml", "igo.kml");
    QCOMPARE(ReadFileBytes("igo.kml"), QByteArray("old"));
    QCOMPARE(ReadFileBytes("lixo.kml"), QByteArray("new"));
    // A missing source is ignored, and no other.kml appears.
    RenameFileQuietly("absent.kml", "other.kml");
    QCOMPARE(DirectoryEntries(), (QStringList{"igo.kml", "lixo.kml"}));
}

void QuietFilesTest::renameFindsBothNamesIgnoringCase()
{
    WorkDir work;
    WriteFileBytes("LIXO.KML", "new");
    WriteFileBytes("IGO.KML", "old");
    // IGO.KML is the file igo.kml: it blocks the rename as on the system the
    // names were made for.
    RenameFileQuietly("lixo.kml", "igo.kml");
    QCOMPARE(DirectoryEntries(), (QStringList{"IGO.KML", "LIXO.KML"}));
    EraseFileQuietly("igo.kml");
    // With the target gone, LIXO.KML is found under its lower-case name and takes the new name
    // exactly as given.
    RenameFileQuietly("lixo.kml", "igo.kml");
    QCOMPARE(DirectoryEntries(), QStringList{"igo.kml"});
    QCOMPARE(ReadFileBytes("igo.kml"), QByteArray("new"));
}

QTEST_GUILESS_MAIN(QuietFilesTest)
#include "quiet_files_test.moc"
