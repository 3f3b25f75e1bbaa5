#include <QtTest>

#include <QDir>
#include <QFile>

#ifndef _WIN32
#include <unistd.h>
#endif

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
    void namesResolveByTheRuleThatTheConverterFollows_data();
    void namesResolveByTheRuleThatTheConverterFollows();
    void theKmlFileIsTheOneTheConverterTakes_data();
    void theKmlFileIsTheOneTheConverterTakes();
};

void FileNamesTest::initTestCase()
{
    QVERIFY2(QFileInfo(ToolPath()).isExecutable(), "LUMTRA_BIN names no built lumtra");
}

// The cases that the converter's test reads as well.
void FileNamesTest::namesResolveByTheRuleThatTheConverterFollows_data()
{
    QTest::addColumn<QList<QByteArray>>("entries");  // "name/" a folder, "name>target" a link
    QTest::addColumn<QByteArray>("asked");
    QTest::addColumn<QByteArray>("resolved");
    QTest::addColumn<bool>("opens");

    QFile cases(LUMTRA_TEST_DATA "/file_name_cases.txt");
    QVERIFY2(cases.open(QIODevice::ReadOnly), qPrintable(cases.fileName()));
    int rows = 0;
    while (!cases.atEnd()) {
        const QByteArray line = cases.readLine().chopped(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> columns = line.split('|');
        QVERIFY2(columns.size() == 4, line.constData());
        QTest::newRow(line.constData()) << columns[0].simplified().split(' ') << columns[1].trimmed()
                                        << columns[2].trimmed() << (columns[3].trimmed() == "opens");
        ++rows;
    }
    QVERIFY2(rows > 0, "no cases");
}

void FileNamesTest::namesResolveByTheRuleThatTheConverterFollows()
{
#ifdef _WIN32
    QSKIP("the Windows file system ignores letter case itself");
#else
    QFETCH(QList<QByteArray>, entries);
    QFETCH(QByteArray, asked);
    QFETCH(QByteArray, resolved);
    QFETCH(bool, opens);
    WorkDir work;
    for (const QByteArray& entry : entries) {
        const qsizetype arrow = entry.indexOf('>');
        if (arrow >= 0)
            QCOMPARE(symlink(entry.mid(arrow + 1).constData(), entry.left(arrow).constData()), 0);
        else if (entry.endsWith('/'))
            QVERIFY(QDir().mkdir(QFile::decodeName(entry.chopped(1))));
        else
            WriteFileBytes(QFile::decodeName(entry), "x");
    }
    QCOMPARE(ResolveFileName(asked), resolved);
    QCOMPARE(ExistingFileNameAsTheToolFindsIt(asked), opens ? resolved : QByteArray());
#endif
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
    // Written through: the file is made where the link points.
    QTest::newRow("an exact link that leads nowhere")
        << QStringList{"igo.kml>new.kml", "IGO.KML"} << QByteArray();
}

void FileNamesTest::theKmlFileIsTheOneTheConverterTakes()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, expected);
#ifdef _WIN32
    // Names compare as Windows compares them: one folder holds one spelling.
    const Qt::CaseSensitivity nameCase = Qt::CaseInsensitive;
    if (files.filter(QStringLiteral("igo.kml"), nameCase).size() > 1)
        QSKIP("a Windows folder holds one spelling of a name");
#else
    const Qt::CaseSensitivity nameCase = Qt::CaseSensitive;
#endif
    WorkDir work;
    for (const QString& file : files) {
        const QStringList link = file.split('>');
        if (link.size() == 2)
            QVERIFY(QFile::link(link[1], link[0]));
        else
            WriteFileBytes(file, "old");
    }
    const QByteArray found = ExistingFileNameAsTheToolFindsIt("igo.kml");
    QVERIFY2(QString::fromUtf8(found).compare(QString::fromUtf8(expected), nameCase) == 0, found.constData());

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
    QCOMPARE(written.size(), 1);
    QVERIFY2(written[0].compare(QFileInfo(expectedName).canonicalFilePath(), nameCase) == 0, qPrintable(written[0]));
}

QTEST_GUILESS_MAIN(FileNamesTest)
#include "file_names_test.moc"
