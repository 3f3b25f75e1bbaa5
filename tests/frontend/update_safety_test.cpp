#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QPushButton>

#include <algorithm>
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

// igo.kml as the user left it after editing a decode: a group added by hand.
QByteArray EditedKml()
{
    return QByteArray(baseDecoded).replace("</Folder>\r\n</kml>", "  <Folder>\r\n    <name>A mão</name>\r\n"
                                                                   "  </Folder>\r\n</Folder>\r\n</kml>");
}

// Another database of the same size, given the time of the one in the
// folder: what a copy from the device that keeps the time looks like.
QByteArray otherDatabase;
void PutOtherDatabase()
{
    const QDateTime modified = QFileInfo("igo.db").lastModified();
    WriteFileBytes("igo.db", otherDatabase);
    QFile database("igo.db");
    QVERIFY(database.open(QIODevice::ReadWrite));
    QVERIFY(database.setFileTime(modified, QFileDevice::FileModificationTime));
}

QStringList KmlCopies()
{
    return QDir().entryList({"igo-*.kml"}, QDir::Files, QDir::Name);
}

// After a run that stored its points: the user's KML files each under a copy
// name, no KML file of the run's.
void CheckKeptAside(QList<QByteArray> contents)
{
    QList<QByteArray> copied;
    for (const QString& copy : KmlCopies())
        copied.append(ReadFileBytes(copy));
    std::sort(copied.begin(), copied.end());
    std::sort(contents.begin(), contents.end());
    QCOMPARE(copied, contents);
    const QRegularExpression copyName("^igo-\\d{8}-\\d{6}(-\\d+)?\\.kml$");
    for (const QString& entry : DirectoryEntries())
        QVERIFY2(entry.endsWith(".csv") || entry == "igo.db" || copyName.match(entry).hasMatch(), qPrintable(entry));
}

// After a run that stored nothing: the user's igo.kml back, no copy left.
void CheckPutBack(const QByteArray& content)
{
    QCOMPARE(ReadFileBytes("igo.kml"), content);
    QVERIFY(KmlCopies().isEmpty());
    QVERIFY(!FileExists("lixo.kml"));
}

struct Case {
    explicit Case(const char* caseName) : name(caseName) {}

    const char* name;
    bool update = false;                            // start with the base database
    std::function<void()> prepare;                  // more files before start-up
    std::function<void(const QString&)> onMessage;  // while each message is shown
    std::function<void()> onReview;                 // while the review is shown
    std::function<void()> beforeConvert;            // between the entry and CONVERTER
    QString category = "Praias";                    // typed; its file below
    QString csvName;                                // on disk; empty: category + ".csv"
    QByteArray csv = PraiasCsv;                     // the category's file
    QList<bool> answers;                            // to the questions, in order
    QStringList questions;                          // that must be asked, when given
    bool leave = false;                             // S A I R instead of CONVERTER
    bool databaseReplaced = false;                  // by the test, after CONVERTER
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
        c.check = [] { QCOMPARE(DirectoryEntries(), (QStringList{"Praias.csv", "igo.db"})); };
        cases.append(c);
    }
    {
        Case c("cut: lixo.kml is a directory");
        c.update = true;
        c.prepare = [] { QDir().mkdir("lixo.kml"); };
        c.message = Text("Não foi possível preparar a actualização (lixo.kml: %1). O programa vai encerrar.");
        c.check = [] {
            QCOMPARE(DirectoryEntries(), (QStringList{"Praias.csv", "igo.db", "lixo.kml"}));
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
            QCOMPARE(DirectoryEntries(), (QStringList{"Praias.csv", "igo.db", "lixo.kml"}));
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
        c.beforeConvert = [] { limit = std::make_unique<FileSizeLimit>(ReadFileBytes("igo.kml").size() + 4000); };
        c.message = kmlWriteFailed;
        // No cut file is left for a later run to take for the database.
        c.check = [] { QCOMPARE(DirectoryEntries(), (QStringList{"Praias.csv", "igo.db"})); };
        cases.append(c);
    }
    // A.2: the user's KML files are set aside before anything writes one, and
    // are either put back or, once the points are stored, kept aside.
    {
        Case c("both spellings, new database: both kept aside");
        c.prepare = [] {
            WriteFileBytes("igo.kml", StaleKml);
            WriteFileBytes("iGO.kml", StaleKml + "<!-- -->");
        };
        c.encoded = true;
        c.groups = {PraiasGroup};
        c.check = [] { CheckKeptAside({StaleKml + "<!-- -->", StaleKml}); };
        cases.append(c);
    }
    {
        Case c("both spellings, update: both kept aside");
        c.update = true;
        c.prepare = [] {
            WriteFileBytes("igo.kml", StaleKml);
            WriteFileBytes("iGO.kml", StaleKml + "<!-- -->");
        };
        c.encoded = true;
        c.groups = baseGroups + QStringList{PraiasGroup};
        c.check = [] { CheckKeptAside({StaleKml + "<!-- -->", StaleKml}); };
        cases.append(c);
    }
    {
        Case c("only another spelling: kept aside, the KML written is removed");
        c.prepare = [] { WriteFileBytes("IGO.KML", StaleKml); };
        c.encoded = true;
        c.groups = {PraiasGroup};
        c.check = [] { CheckKeptAside({StaleKml}); };
        cases.append(c);
    }
    {
        Case c("a hand-edited igo.kml, update: kept aside and named");
        c.update = true;
        c.prepare = [] { WriteFileBytes("igo.kml", EditedKml()); };
        c.encoded = true;
        c.groups = baseGroups + QStringList{PraiasGroup};
        c.check = [] { CheckKeptAside({EditedKml()}); };
        cases.append(c);
    }
    {
        Case c("a hand-edited igo.kml, new database: not truncated");
        c.prepare = [] { WriteFileBytes("igo.kml", EditedKml()); };
        c.encoded = true;
        c.groups = {PraiasGroup};
        c.check = [] { CheckKeptAside({EditedKml()}); };
        cases.append(c);
    }
    {
        Case c("a hand-edited igo.kml, the write fails: put back");
        c.update = true;
        c.prepare = [] { WriteFileBytes("igo.kml", EditedKml()); };
        QByteArray many;
        for (int i = 0; i < 2000; ++i)
            many += "-8.611, 41.146, \"Ponto " + QByteArray::number(i) + "\"\r\n";
        c.csv = many;
        c.beforeConvert = [] { limit = std::make_unique<FileSizeLimit>(ReadFileBytes("igo.kml").size() + 4000); };
        c.message = kmlWriteFailed;
        c.check = [] { CheckPutBack(EditedKml()); };
        cases.append(c);
    }
    {
        Case c("a hand-edited igo.kml, S A I R after the entry: asked, then put back");
        c.update = true;
        c.prepare = [] { WriteFileBytes("igo.kml", EditedKml()); };
        c.leave = true;
        c.answers = {true};
        c.questions = {Text("Sair sem gravar?")};
        c.check = [] { CheckPutBack(EditedKml()); };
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
        c.check = [] { QCOMPARE(DirectoryEntries(), (QStringList{"Praias.csv", "igo.db"})); };
        cases.append(c);
    }
    // The database is checked by its content, at CONVERTER and again just
    // before the converter starts.
    {
        Case c("iGO.db replaced by a copy of the same size and time");
        c.update = true;
        c.beforeConvert = [] { PutOtherDatabase(); };
        c.message = folderChanged;
        c.check = [] {
            QCOMPARE(ReadFileBytes("igo.db"), otherDatabase);
            QCOMPARE(DirectoryEntries(), (QStringList{"Praias.csv", "igo.db"}));
        };
        cases.append(c);
    }
    {
        Case c("iGO.db replaced while the review is shown");
        c.update = true;
        c.onReview = [] { PutOtherDatabase(); };
        c.message = folderChanged;
        c.databaseReplaced = true;
        c.check = [] {
            QCOMPARE(ReadFileBytes("igo.db"), otherDatabase);
            QCOMPARE(DirectoryEntries(), (QStringList{"Praias.csv", "igo.db"}));
        };
        cases.append(c);
    }
    {
        Case c("a journal beside iGO.db since the start");
        c.update = true;
        c.beforeConvert = [] { WriteFileBytes("igo.db-journal", ""); };
        c.message = folderChanged;
        c.check = [] { QCOMPARE(DirectoryEntries(), (QStringList{"Praias.csv", "igo.db", "igo.db-journal"})); };
        cases.append(c);
    }
    // Replacements only with points in hand, in the group's place.
    {
        Case c("the CSV file moved away before CONVERTER");
        c.update = true;
        c.category = "Grupo 3";
        c.beforeConvert = [] { QVERIFY(QFile::rename("Grupo 3.csv", "longe.csv")); };
        c.message = Text("Não foi possível ler o ficheiro \"Grupo 3.csv\" (%1). Nada foi alterado.");
        c.check = [] { QCOMPARE(DirectoryEntries(), (QStringList{"igo.db", "longe.csv"})); };
        cases.append(c);
    }
    {
        Case c("the CSV file a folder at CONVERTER");
        c.update = true;
        c.category = "Grupo 3";
        c.beforeConvert = [] {
            QVERIFY(QFile::remove("Grupo 3.csv"));
            QVERIFY(QDir().mkdir("Grupo 3.csv"));
        };
        c.message = Text("Não foi possível ler o ficheiro \"Grupo 3.csv\" (não é um ficheiro). Nada foi alterado.");
        cases.append(c);
    }
    {
        Case c("Sim: the group gets the new points in its place");
        c.update = true;
        c.category = "Grupo 3";
        c.answers = {true};
        c.questions = {Text("A categoria \"Grupo 3\" já existe na base de dados com 5 pontos. Substituir pelos 2 "
                            "pontos do ficheiro \"Grupo 3.csv\"?")};
        c.encoded = true;
        c.groups = baseGroups;
        c.groups[2] = Text("Grupo 3: Ponto A@-8.611,41.146; Nazaré@-9.071,39.602");
        cases.append(c);
    }
    {
        Case c("other letter case, Sim: the database's spelling stays");
        c.update = true;
        c.category = "GRUPO 3";
        c.answers = {true};
        c.questions = {Text("A categoria \"Grupo 3\" já existe na base de dados com 5 pontos. Substituir pelos 2 "
                            "pontos do ficheiro \"GRUPO 3.csv\"?")};
        c.encoded = true;
        c.groups = baseGroups;
        c.groups[2] = Text("Grupo 3: Ponto A@-8.611,41.146; Nazaré@-9.071,39.602");
        cases.append(c);
    }
    {
        Case c("other letter case, Não: a group of the typed name");
        c.update = true;
        c.category = "grupo 3";
        c.answers = {false};
        c.questions = {Text("A categoria \"Grupo 3\" já existe na base de dados com 5 pontos. Substituir pelos 2 "
                            "pontos do ficheiro \"grupo 3.csv\"?")};
        c.encoded = true;
        c.groups = baseGroups + QStringList{Text("grupo 3: Ponto A@-8.611,41.146; Nazaré@-9.071,39.602")};
        cases.append(c);
    }
    {
        Case c("a decomposed file name found for the composed name typed");
        c.category = Text("Nazar\xc3\xa9");
        c.csvName = Text("Nazare\xcc\x81.csv");
        c.encoded = true;
        c.groups = {Text("Nazar\xc3\xa9: Ponto A@-8.611,41.146; Nazaré@-9.071,39.602")};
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
    void aDatabaseHeldByAnotherProgramIsOfferedAgain_data();
    void aDatabaseHeldByAnotherProgramIsOfferedAgain();
    void leavingAsksOnceCategoriesAreEntered();
    void aCategoryWithoutPointsReplacesNoGroup();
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
    WriteFileBytes("igo.kml", BaseKml().replace("Ponto 1.1<", "Ponto 1.X<"));
    QFile::remove("igo.db");
    QVERIFY(RunTool("e"));
    otherDatabase = ReadFileBytes("igo.db");
    QCOMPARE(otherDatabase.size(), baseDatabase.size());
    QVERIFY(otherDatabase != baseDatabase);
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
    if ((c.beforeConvert || c.onMessage || c.onReview) && c.message.contains("%1"))
        QSKIP("needs a file-size limit");
    if (QByteArray(c.name).contains("spelling"))
        QSKIP("a Windows folder holds one spelling of a name");
#endif
    if (c.update)
        WriteFileBytes("igo.db", baseDatabase);
    WriteFileBytes(c.csvName.isEmpty() ? c.category + ".csv" : c.csvName, c.csv);
    for (const bool answer : c.answers)
        dialogs->AnswerYesNo(answer);
    if (c.prepare)
        c.prepare();
    QByteArray databaseBefore = ReadFileBytes("igo.db");

    dialogs->onMessage = c.onMessage;
    if (c.onReview)
        dialogs->onReview = [&c](const ReviewData&) { c.onReview(); };
    QVERIFY(ShowAndActivate(*form));
    limit.reset();
    if (form->isVisible()) {
        dialogs->Type("1");
        dialogs->Type(c.category);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        if (c.beforeConvert)
            c.beforeConvert();
        databaseBefore = ReadFileBytes("igo.db");
        QTest::mouseClick(c.leave ? form->Button2 : form->Button1, Qt::LeftButton);
        limit.reset();
    }
    QVERIFY(!form->isVisible());
    if (!c.questions.isEmpty())
        QCOMPARE(dialogs->Questions(), c.questions);
    QCOMPARE(dialogs->unansweredQuestions, 0);

    const QStringList messages = dialogs->Messages();
    if (!c.message.isEmpty())
        QVERIFY2(Shown(messages + dialogs->GoOnOrStopTexts(), c.message), qPrintable(messages.join("\n---\n")));
    const bool succeeded = !messages.isEmpty() && messages.last().startsWith(Text(Expected::SuccessMessage));
    QCOMPARE(succeeded, c.encoded);
    if (c.encoded)
        QCOMPARE(DatabaseGroups(), c.groups);
    else if (!c.databaseReplaced)
        QCOMPARE(ReadFileBytes("igo.db"), databaseBefore);
    // The success message names each copy kept aside.
    if (succeeded) {
        for (const QString& copy : KmlCopies())
            QVERIFY2(messages.last().contains(QString("ficou guardado como \"%1\".").arg(copy)),
                     qPrintable(messages.last()));
    }
    if (c.check)
        c.check();
}

namespace {

// Another program's connection to igo.db that holds a write lock until it
// is released.
class DatabaseHolder {
public:
    bool Hold()
    {
        holder.start("sqlite3", {"igo.db"});
        if (!holder.waitForStarted(20000))
            return false;
        holder.write("BEGIN IMMEDIATE;\n.print held\n");
        return QTest::qWaitFor(
            [this] {
                output += holder.readAllStandardOutput();
                return output.contains("held");
            },
            20000);
    }
    void Release()
    {
        if (holder.state() == QProcess::NotRunning)
            return;
        holder.write("ROLLBACK;\n.quit\n");
        holder.closeWriteChannel();
        holder.waitForFinished(20000);
    }
    ~DatabaseHolder() { Release(); }

private:
    QProcess holder;
    QByteArray output;
};

}  // namespace

// The converter finds the database locked by another program: the user is
// told so in words of their own, may close it and try again, or cancel.
void UpdateSafetyTest::aDatabaseHeldByAnotherProgramIsOfferedAgain_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("Tentar de novo, after the other program ended") << true;
    QTest::newRow("Cancelar") << false;
}

void UpdateSafetyTest::aDatabaseHeldByAnotherProgramIsOfferedAgain()
{
    QFETCH(bool, retry);
#ifdef _WIN32
    QSKIP("no sqlite3 shell to hold the database on Windows; the converter's Windows tests hold it open");
#endif
    WriteFileBytes("igo.db", baseDatabase);
    WriteFileBytes("Praias.csv", PraiasCsv);
    WriteFileBytes("igo.kml", StaleKml);
    DatabaseHolder holder;
    const QString busy =
        Text("A base de dados \"iGO.db\" está a ser usada por outro programa. Feche-o e tente de novo.");
    dialogs->onQuestion = [&](const QString& text) {
        if (text == busy)
            holder.Release();
    };
    dialogs->AnswerYesNo(retry);
    QVERIFY(ShowAndActivate(*form));
    QVERIFY(holder.Hold());
    EnterAndConvert(*form, *dialogs, {"Praias"});
    QVERIFY(!form->isVisible());

    QCOMPARE(dialogs->Questions(), QStringList{busy});
    const QString last = dialogs->Messages().last();
    if (retry) {
        QVERIFY2(last.startsWith(Text(Expected::SuccessMessage)), qPrintable(last));
        QCOMPARE(DatabaseGroups(), baseGroups + QStringList{PraiasGroup});
        CheckKeptAside({StaleKml});
    } else {
        QCOMPARE(last, Text(Expected::CancelledMessage));
        QCOMPARE(ReadFileBytes("igo.db"), baseDatabase);
        CheckPutBack(StaleKml);
    }
}

// ✕ and S A I R ask once categories are entered; "Não" keeps the window and
// the entry, and the conversion still works afterwards.
void UpdateSafetyTest::leavingAsksOnceCategoriesAreEntered()
{
    WriteFileBytes("igo.db", baseDatabase);
    WriteFileBytes("Praias.csv", PraiasCsv);
    dialogs->AnswerYesNo(false);
    dialogs->AnswerYesNo(false);
    QVERIFY(ShowAndActivate(*form));
    dialogs->Type("1");
    dialogs->Type("Praias");
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QVERIFY(form->isVisible());
    form->close();  // what the window's close button does
    QVERIFY(form->isVisible());
    QCOMPARE(dialogs->Questions(), (QStringList{Text("Sair sem gravar?"), Text("Sair sem gravar?")}));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QVERIFY(dialogs->Messages().last().startsWith(Text(Expected::SuccessMessage)));
    QCOMPARE(dialogs->Questions().size(), 2);
    QCOMPARE(DatabaseGroups(), baseGroups + QStringList{PraiasGroup});
    QCOMPARE(DirectoryEntries(), (QStringList{"Praias.csv", "igo.db"}));
}

// A file without a single point, named as a group of the database: the group
// keeps its points, whether the file is refused or gives an empty category.
void UpdateSafetyTest::aCategoryWithoutPointsReplacesNoGroup()
{
    WriteFileBytes("igo.db", baseDatabase);
    WriteFileBytes("Grupo 3.csv", "Longitude,Latitude,Nome\r\n");
    dialogs->AnswerYesNo(true);
    QVERIFY(ShowAndActivate(*form));
    EnterAndConvert(*form, *dialogs, {"Grupo 3"});
    QVERIFY(!form->isVisible());
    QVERIFY(dialogs->Questions().isEmpty());
    if (dialogs->Messages().last().startsWith(Text(Expected::SuccessMessage)))
        QCOMPARE(DatabaseGroups(), baseGroups);
    else
        QCOMPARE(ReadFileBytes("igo.db"), baseDatabase);
    QCOMPARE(DirectoryEntries(), (QStringList{"Grupo 3.csv", "igo.db"}));
}

QTEST_MAIN(UpdateSafetyTest)
#include "update_safety_test.moc"
