#include <QtTest>

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <functional>

#include "database_groups.h"
#include "file_size_limit.h"
#include "form1.h"
#include "form_start.h"
#include "scripted_dialogs.h"
#include "window_test.h"
#include "work_dir.h"


// The front end with the real converter where users lose points: a full
// disk, leftovers and second spellings of the KML file, files that change
// while the window is open, CSV files as spreadsheets save them.

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const QByteArray PraiasCsv = "-8.611, 41.146, \"Ponto A\"\r\n-9.071, 39.602, \"Nazar\xc3\xa9\"\r\n";
const QString PraiasGroup = Text("Praias: Ponto A@-8.611,41.146; Nazaré@-9.071,39.602");

// The database every update case starts from: 30 groups of 5 points, and
// igo.kml as the converter decodes it. Made once, in initTestCase.
QByteArray baseDatabase;
QByteArray baseDecoded;
QStringList baseGroups;

QByteArray BaseKml()
{
    QByteArray kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<kml xmlns=\"http://earth.google.com/kml/2.0\">\n<Folder>\n<name>iGO POI</name>\n";
    for (int g = 1; g <= 30; ++g) {
        kml += "  <Folder>\n    <name>Grupo " + QByteArray::number(g) + "</name>\n";
        for (int p = 1; p <= 5; ++p) {
            kml += "    <Placemark>\n      <name>Ponto " + QByteArray::number(g) + "." +
                   QByteArray::number(p) + "</name>\n      <Point>\n        <coordinates>" +
                   QByteArray::number(-8.0 - g / 100.0, 'f', 3) + "," +
                   QByteArray::number(40.0 + p / 100.0, 'f', 3) + ",0</coordinates>\n"
                   "      </Point>\n    </Placemark>\n";
        }
        kml += "  </Folder>\n";
    }
    return kml + "</Folder>\n</kml>\n";
}

// A stale KML file from another run, with a group of its own.
const QByteArray StaleKml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"
    "<Folder>\r\n<name>iGO POI</name>\r\n  <Folder>\r\n    <name>Velho</name>\r\n"
    "    <Placemark>\r\n      <name>Antigo</name>\r\n      <Point>\r\n"
    "        <coordinates>-7.000,38.000,0</coordinates>\r\n      </Point>\r\n    </Placemark>\r\n"
    "  </Folder>\r\n</Folder>\r\n</kml>\r\n";

std::unique_ptr<FileSizeLimit> limit;

struct Case {
    explicit Case(const char* caseName) : name(caseName) {}

    const char* name;
    bool update = false;                            // start with the base database
    std::function<void()> prepare;                  // more files before start-up
    std::function<void(const QString&)> onMessage;  // while each message is shown
    std::function<void()> beforeConvert;            // between the entry and CONVERTER
    QByteArray csv = PraiasCsv;                     // Praias.csv
    // A message that must be shown; %1 stands for any reason the system gives.
    QString message;
    // Encoded with success, and then the database's groups; otherwise the
    // database must be as it was before the step that failed.
    bool encoded = false;
    QStringList groups;
    std::function<void()> check;  // more checks of the files afterwards
    bool needsNonRoot = false;
};

QList<Case> Cases()
{
    QList<Case> cases;
    // A.1: the cut and the KML file are written completely or not at all.
    {
        Case c("cut: room for one copy but not two");
        c.update = true;
        // The decoder was started before this message, so it writes freely;
        // the cut meets the limit.
        c.onMessage = [](const QString& text) {
            if (text == Text(Expected::UpdatingMessage))
                limit = std::make_unique<FileSizeLimit>(baseDecoded.size() / 2);
            else
                limit.reset();
        };
        c.message = Text("Não foi possível preparar a actualização (lixo.kml: %1). O programa vai encerrar.");
        c.check = [] {
            QCOMPARE(ReadFileBytes("igo.kml"), baseDecoded);
            QVERIFY(!FileExists("lixo.kml"));
        };
        cases.append(c);
    }
    {
        Case c("cut: lixo.kml is a directory");
        c.update = true;
        c.prepare = [] { QDir().mkdir("lixo.kml"); };
        c.message = Text("Não foi possível preparar a actualização (lixo.kml: %1). O programa vai encerrar.");
        c.check = [] {
            QCOMPARE(ReadFileBytes("igo.kml"), baseDecoded);
            QVERIFY(QFileInfo("lixo.kml").isDir());
        };
        cases.append(c);
    }
    {
        Case c("cut: a read-only lixo.kml left over");
        c.update = true;
        c.needsNonRoot = true;
        c.prepare = [] {
            WriteFileBytes("lixo.kml", "stale");
            QFile::setPermissions("lixo.kml", QFile::ReadOwner);
        };
        c.message = Text("Não foi possível preparar a actualização (lixo.kml: %1). O programa vai encerrar.");
        c.check = [] {
            QCOMPARE(ReadFileBytes("igo.kml"), baseDecoded);
            QCOMPARE(ReadFileBytes("lixo.kml"), QByteArray("stale"));
        };
        cases.append(c);
    }
    const QString kmlWriteFailed = Text(
        "Não foi possível escrever o ficheiro \"iGO.kml\" (%1). A base de dados \"iGO.db\" não foi alterada.");
    {
        Case c("iGO.kml: disk full, new database");
        QByteArray many;
        for (int i = 0; i < 200; ++i)
            many += "-8.611, 41.146, \"Ponto " + QByteArray::number(i) + "\"\r\n";
        c.csv = many;
        c.beforeConvert = [] { limit = std::make_unique<FileSizeLimit>(4000); };
        c.message = kmlWriteFailed;
        c.check = [] {
            QVERIFY(!FileExists("igo.db"));
            QVERIFY(!FileExists("iGO.kml"));
        };
        cases.append(c);
    }
    {
        Case c("iGO.kml: disk full, update");
        c.update = true;
        QByteArray many;
        for (int i = 0; i < 2000; ++i)
            many += "-8.611, 41.146, \"Ponto " + QByteArray::number(i) + "\"\r\n";
        c.csv = many;
        static QByteArray cut;
        c.beforeConvert = [] {
            cut = ReadFileBytes("igo.kml");
            limit = std::make_unique<FileSizeLimit>(cut.size() + 4000);
        };
        c.message = kmlWriteFailed;
        // The cut file is left as the cut made it, ready for another try.
        c.check = [] { QCOMPARE(ReadFileBytes("igo.kml"), cut); };
        cases.append(c);
    }
    // A.2: Farovi writes the KML file that the converter reads.
    {
        Case c("both spellings, new database: the converter's igo.kml written");
        c.prepare = [] {
            WriteFileBytes("igo.kml", StaleKml);
            WriteFileBytes("iGO.kml", StaleKml);
        };
        c.encoded = true;
        c.groups = {PraiasGroup};
        c.check = [] { QCOMPARE(ReadFileBytes("iGO.kml"), StaleKml); };
        cases.append(c);
    }
    {
        Case c("both spellings, update: the decoded file is the one appended to");
        c.update = true;
        // The converter decodes into igo.kml; the other spelling stays stale.
        c.prepare = [] {
            WriteFileBytes("igo.kml", StaleKml);
            WriteFileBytes("iGO.kml", StaleKml);
        };
        c.encoded = true;
        c.groups = baseGroups + QStringList{PraiasGroup};
        c.check = [] { QCOMPARE(ReadFileBytes("iGO.kml"), StaleKml); };
        cases.append(c);
    }
    {
        Case c("only another spelling: IGO.KML written, no second file");
        c.prepare = [] { WriteFileBytes("IGO.KML", StaleKml); };
        c.encoded = true;
        c.groups = {PraiasGroup};
        c.check = [] {
            QVERIFY(!FileExists("iGO.kml"));
            QVERIFY(!FileExists("igo.kml"));
            QVERIFY(ReadFileBytes("IGO.KML").contains("<name>Praias</name>"));
        };
        cases.append(c);
    }
    // A.3: the mode and the cut file still hold at CONVERTER.
    const QString folderChanged = Text(
        "Os ficheiros desta pasta mudaram desde que o programa abriu. Nada foi alterado; abra o programa de novo.");
    {
        Case c("igo.db copied in during the session");
        c.beforeConvert = [] { WriteFileBytes("igo.db", baseDatabase); };
        c.message = folderChanged;
        c.check = [] {
            QCOMPARE(ReadFileBytes("igo.db"), baseDatabase);
            QVERIFY(!FileExists("iGO.kml"));
        };
        cases.append(c);
    }
    {
        Case c("igo.kml decoded again during the session");
        c.update = true;
        c.beforeConvert = [] { QVERIFY(RunTool("d")); };
        c.message = folderChanged;
        c.check = [] { QCOMPARE(ReadFileBytes("igo.kml"), baseDecoded); };
        cases.append(c);
    }
    {
        Case c("igo.db moved away during the session");
        c.update = true;
        c.beforeConvert = [] { QVERIFY(QFile::rename("igo.db", "copia.db")); };
        c.message = folderChanged;
        c.check = [] {
            QVERIFY(!FileExists("igo.db"));
            QCOMPARE(ReadFileBytes("copia.db"), baseDatabase);
        };
        cases.append(c);
    }
    // A.4 and A.5: CSV files as spreadsheets and editors save them.
    {
        Case c("CR-only line ends");
        c.csv = QByteArray(PraiasCsv).replace("\r\n", "\r");
        c.encoded = true;
        c.groups = {PraiasGroup};
        cases.append(c);
    }
    {
        Case c("UTF-16 little-endian");
        c.csv = QByteArray("\xff\xfe") + Utf16(QString::fromUtf8(PraiasCsv), false);
        c.encoded = true;
        c.groups = {PraiasGroup};
        cases.append(c);
    }
    {
        Case c("UTF-16 big-endian, CR-only, in an update");
        c.update = true;
        c.csv = QByteArray("\xfe\xff") + Utf16(QString::fromUtf8(PraiasCsv).replace("\r\n", "\r"), true);
        c.encoded = true;
        c.groups = baseGroups + QStringList{PraiasGroup};
        cases.append(c);
    }
    {
        Case c("compact layout");
        c.csv = "-8.611,41.146,\"Ponto A\"\r\n-9.071,39.602,Nazar\xc3\xa9\r\n";
        c.encoded = true;
        c.groups = {PraiasGroup};
        cases.append(c);
    }
    {
        Case c("regular layout, a comma in a quoted name");
        c.csv = "-8.611, 41.146, \"Ponto, A\"\r\n";
        c.encoded = true;
        c.groups = {Text("Praias: Ponto, A@-8.611,41.146")};
        cases.append(c);
    }
    {
        Case c("a header line read, a bad line skipped and listed");
        c.csv = "Longitude,Latitude,Nome\r\n-8.611, 41.146, \"Ponto A\"\r\n-8.611, 141.146, \"Longe\"\r\n"
                "-9.071, 39.602, \"Nazar\xc3\xa9\"\r\n";
        c.message = Text("Foi ignorado 1 registo sem o formato esperado:\nPraias.csv, linha 3: fora dos limites");
        c.encoded = true;
        c.groups = {PraiasGroup};
        cases.append(c);
    }
    return cases;
}

// True when one of messages is pattern, with %1 standing for any text that
// is not empty.
bool Shown(const QStringList& messages, const QString& pattern)
{
    const qsizetype at = pattern.indexOf("%1");
    for (const QString& message : messages) {
        if (at < 0 ? message == pattern
                   : message.size() > pattern.size() - 2 && message.startsWith(pattern.left(at)) &&
                         message.endsWith(pattern.mid(at + 2)))
            return true;
    }
    return false;
}

}  // namespace

class UpdateSafetyTest : public WindowTest {
    Q_OBJECT

public:
    UpdateSafetyTest() : WindowTest(Tool::Built) {}

protected:
    void PrepareTestCase() override;
    // A test that failed while the limit was on must not leave it to the next.
    void CleanUpTest() override { limit.reset(); }

private slots:
    void noPointIsLostOrMisplaced_data();
    void noPointIsLostOrMisplaced();
};

void UpdateSafetyTest::PrepareTestCase()
{
    WorkDir baseFolder;
    WriteFileBytes("igo.kml", BaseKml());
    QVERIFY(RunTool("e"));
    QVERIFY(RunTool("d"));
    baseDatabase = ReadFileBytes("igo.db");
    baseDecoded = ReadFileBytes("igo.kml");
    baseGroups = DatabaseGroups();
    QCOMPARE(baseGroups.size(), 30);
}

void UpdateSafetyTest::noPointIsLostOrMisplaced_data()
{
    QTest::addColumn<int>("index");
    const QList<Case> cases = Cases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

void UpdateSafetyTest::noPointIsLostOrMisplaced()
{
    QFETCH(int, index);
    const Case c = Cases()[index];
    if (c.needsNonRoot && RunningAsRoot())
        QSKIP("root writes to a read-only file; the directory row covers the fault");
#ifdef _WIN32
    if (c.beforeConvert && c.message.contains("%1"))
        QSKIP("needs a file-size limit");
#endif
    if (c.update)
        WriteFileBytes("igo.db", baseDatabase);
    WriteFileBytes("Praias.csv", c.csv);
    if (c.prepare)
        c.prepare();
    QByteArray databaseBefore = ReadFileBytes("igo.db");

    dialogs->onMessage = c.onMessage;
    QVERIFY(ShowAndActivate(*form));
    limit.reset();
    if (form->isVisible()) {
        dialogs->Type("1");
        dialogs->Type("Praias");
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        if (c.beforeConvert)
            c.beforeConvert();
        databaseBefore = ReadFileBytes("igo.db");
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        limit.reset();
    }
    QVERIFY(!form->isVisible());

    const QStringList messages = dialogs->Messages();
    if (!c.message.isEmpty())
        QVERIFY2(Shown(messages + dialogs->GoOnOrStopTexts(), c.message), qPrintable(messages.join("\n---\n")));
    const bool succeeded = !messages.isEmpty() && messages.last().startsWith(Text(Expected::SuccessMessage));
    QCOMPARE(succeeded, c.encoded);
    if (c.encoded)
        QCOMPARE(DatabaseGroups(), c.groups);
    else
        QCOMPARE(ReadFileBytes("igo.db"), databaseBefore);
    if (c.check)
        c.check();
}

QTEST_MAIN(UpdateSafetyTest)
#include "update_safety_test.moc"
