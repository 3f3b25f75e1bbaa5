#include <QtTest>

#include <QDir>
#include <QFile>

#include "database_groups.h"
#include "platform/file_names.h"
#include "work_dir.h"

// Farovi and the converter must end up at one KML file whatever spellings of
// its name the folder holds: checked against the real converter, whose "d"
// writes the file that it would read.
class FileNamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theKmlFileIsTheOneTheConverterTakes_data();
    void theKmlFileIsTheOneTheConverterTakes();
};

void FileNamesTest::initTestCase()
{
    QVERIFY2(QFileInfo(ToolPath()).isExecutable(), "LUMTRA_BIN names no built lumtra");
}

void FileNamesTest::theKmlFileIsTheOneTheConverterTakes_data()
{
    QTest::addColumn<QStringList>("files");  // "name>target" is a symbolic link
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("none") << QStringList{"other.kml"} << QByteArray();
    QTest::newRow("exact") << QStringList{"igo.kml"} << QByteArray("igo.kml");
    QTest::newRow("exact beside another spelling") << QStringList{"iGO.kml", "igo.kml"}
                                                   << QByteArray("igo.kml");
    QTest::newRow("another spelling") << QStringList{"iGO.kml"} << QByteArray("iGO.kml");
    QTest::newRow("the smallest of several spellings")
        << QStringList{"iGO.kml", "IGO.KML", "Igo.Kml"} << QByteArray("IGO.KML");
    QTest::newRow("an exact link to a file") << QStringList{"real.kml", "igo.kml>real.kml", "IGO.KML"}
                                             << QByteArray("igo.kml");
}

void FileNamesTest::theKmlFileIsTheOneTheConverterTakes()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, expected);
    WorkDir work;
    for (const QString& file : files) {
        const QStringList link = file.split('>');
        if (link.size() == 2)
            QVERIFY(QFile::link(link[1], link[0]));
        else
            WriteFileBytes(file, "old");
    }
    QCOMPARE(ExistingFileNameAsTheToolFindsIt("igo.kml"), expected);

    QVERIFY(RunTool("d"));
    // The converter writes through a symbolic link into the file it names, so
    // files are compared by what they are, not by the name they were reached by.
    QStringList written;
    for (const QString& name : DirectoryEntries()) {
        const QString file = QFileInfo(name).canonicalFilePath();
        if (name.endsWith(".kml", Qt::CaseInsensitive) && ReadFileBytes(name) != "old" && !written.contains(file))
            written.append(file);
    }
    // Where nothing matched, the converter made a new "igo.kml".
    const QString expectedName = expected.isEmpty() ? QString("igo.kml") : QString::fromUtf8(expected);
    QCOMPARE(written, QStringList{QFileInfo(expectedName).canonicalFilePath()});
}

QTEST_GUILESS_MAIN(FileNamesTest)
#include "file_names_test.moc"
