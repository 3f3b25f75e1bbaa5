#include <QtTest>

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QSysInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include <functional>

#include "database_groups.h"
#include "application_test.h"
#include "form1.h"
#include "form_start.h"
#include "modal_answerer.h"
#include "platform/qt_dialogs.h"
#include "read_only.h"
#include "start_up.h"
#include "work_dir.h"

// The program's start as users meet it, through the real dialogs: the folder
// it is opened on, and one window per folder.

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const QByteArray PraiasCsv = "-8.611, 41.146, \"Ponto A\"\r\n";

// Runs steps on the main window that RunFarovi shows, once its activation
// has run and no dialog is open.
void WhenWindowReady(const std::function<void(TForm1&)>& steps)
{
    // On the heap because it must outlive this call: it fires only later, once RunFarovi processes
    // events.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, steps] {
        if (QApplication::activeModalWidget() != nullptr)
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<TForm1*>(window);
            if (form != nullptr && form->isVisible() && form->Panel1->text() != Text(Expected::PanelInitial)) {
                // Stopped before the steps, because the dialogs they open process events too and
                // another tick could run the steps a second time.
                timer->stop();
                timer->deleteLater();
                steps(*form);
                return;
            }
        }
    });
    timer->start(10);
}

QString FaroviProgram()
{
    // Farovi is expected beside the converter: /x/lumtra gives /x/Farovi.
    return QFileInfo(ToolPath()).dir().filePath("Farovi");
}

// The id of a process that has ended.
qint64 EndedProcessId()
{
    QProcess shell;
    shell.start("sh", {"-c", "echo $$"});
    shell.waitForFinished(20000);
    return shell.readAllStandardOutput().trimmed().toLongLong();
}

// The lock file as a front end of that process on that computer writes it,
// with the lines after.
QByteArray LockOf(qint64 processId, const QString& computer, const QByteArray& more = QByteArray())
{
    return QByteArray::number(processId) + "\nFarovi\n" + computer.toUtf8() + "\n" + more;
}

// Runs the program in the working directory, leaving with S A I R as soon as
// the window is ready; its exit code, and in *opened whether the window came.
// The watch ends with the run, so that a window that never came leaves
// nothing behind for the next test.
int RunAndLeave(QtDialogs& dialogs, bool* opened)
{
    *opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != nullptr)
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<TForm1*>(window);
            if (form != nullptr && form->isVisible() && form->Panel1->text() != Text(Expected::PanelInitial)) {
                watch.stop();
                *opened = true;
                QTest::mouseClick(form->Button2, Qt::LeftButton);
                return;
            }
        }
    });
    watch.start(10);
    return RunFarovi(dialogs, QByteArray(), ToolPath());
}

}  // namespace

// Each test starts the program itself, on a folder of its own: the
// application set-up is all that the test functions share.
class StartUpTest : public ApplicationTest {
    Q_OBJECT

public:
    StartUpTest() : ApplicationTest(Tool::Built) {}

private slots:
    void theFolderGivenIsWhereFaroviWorks_data();
    void theFolderGivenIsWhereFaroviWorks();
    void aMissingFileIsNamedWithItsFolder();
    void aFolderThatDoesNotExistEndsTheProgram();
    void oneFaroviPerFolder();
    void locksThatNameNoLiveFaroviAreTakenOver_data();
    void locksThatNameNoLiveFaroviAreTakenOver();
    void aLockOfALiveProcessHoldsTheFolder();
    void aLockOfAnotherComputerIsAskedAbout_data();
    void aLockOfAnotherComputerIsAskedAbout();
    void aCopyLeftByARunThatNeverEndedIsNamed_data();
    void aCopyLeftByARunThatNeverEndedIsNamed();
    void aReadOnlyFolderIsSaidAndNothingChanges_data();
    void aReadOnlyFolderIsSaidAndNothingChanges();
};

void StartUpTest::theFolderGivenIsWhereFaroviWorks_data()
{
    QTest::addColumn<QString>("argument");  // relative to the folder's parent
    QTest::newRow("the folder") << "Pontos";
    QTest::newRow("a CSV file in it, as the desktop hands it over") << "Pontos/Praias.csv";
    QTest::newRow("the folder by a path with a trailing slash") << "Pontos/";
}

void StartUpTest::theFolderGivenIsWhereFaroviWorks()
{
    QFETCH(QString, argument);
    WorkDir parent;
    QVERIFY(QDir().mkdir("Pontos"));
    const QString folder = QDir("Pontos").absolutePath();
    WriteFileBytes("Pontos/Praias.csv", PraiasCsv);
    // Started where the CSV files are not.
    WriteFileBytes("Praias.csv", "-1, 1, \"errado\"\r\n");

    QtDialogs dialogs;
    ModalAnswerer answerer;
    QString written, result, tooltip, workingDirectory;
    WhenWindowReady([&](TForm1& form) {
        tooltip = form.Panel1->toolTip();
        workingDirectory = QDir::currentPath();
        answerer.Then(TypeAndEnter("1"));
        answerer.Then(PressOk());
        answerer.Then(TypeAndEnter("Praias"));
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        answerer.Then(PressReviewButton(true, &written));
        answerer.Then(PressOk(&result));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    });
    QCOMPARE(RunFarovi(dialogs, QFile::encodeName(argument), ToolPath()), 0);

    QCOMPARE(answerer.Pending(), 0);
    QCOMPARE(workingDirectory, folder);
    QCOMPARE(tooltip, QDir::toNativeSeparators(folder));
    QVERIFY(result.startsWith(Text(Expected::SuccessMessage)));
    QCOMPARE(DatabaseGroups(), QStringList{"Praias: Ponto A@-8.611,41.146"});
    QVERIFY(!FileExists(kFolderLockName));
}

void StartUpTest::aMissingFileIsNamedWithItsFolder()
{
    WorkDir parent;
    QVERIFY(QDir().mkdir("Pontos"));
    const QString folder = QDir("Pontos").absolutePath();
    WriteFileBytes("Pontos/Praias.csv", PraiasCsv);
    QtDialogs dialogs;
    ModalAnswerer answerer;
    QString missing;
    WhenWindowReady([&](TForm1& form) {
        answerer.Then(TypeAndEnter("3"));
        answerer.Then(PressOk());
        answerer.Then(TypeAndEnter("Praias"));
        answerer.Then(TypeAndEnter("Museus"));
        answerer.Then(TypeAndEnter("Igrejas e Capelas"));
        // No step follows this message, yet RunFarovi must return 0: the program has to end by
        // itself.
        answerer.Then(PressOk(&missing));
        QTest::mouseClick(form.Button3, Qt::LeftButton);
    });
    QCOMPARE(RunFarovi(dialogs, "Pontos", ToolPath()), 0);
    QCOMPARE(missing, Text(Expected::MissingFilesMessage) + "\n\nEm falta na pasta \"" +
                          QDir::toNativeSeparators(folder) + "\": \"Museus.csv\", \"Igrejas e Capelas.csv\"");
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"Praias.csv"});
}

void StartUpTest::aFolderThatDoesNotExistEndsTheProgram()
{
    WorkDir work;
    QtDialogs dialogs;
    ModalAnswerer answerer;
    QString text;
    answerer.Then(PressOk(&text));
    QCOMPARE(RunFarovi(dialogs, "Nenhures/Praias.csv", ToolPath()), 1);
    QCOMPARE(text, Text("Não foi possível abrir a pasta \"Nenhures/Praias.csv\". O programa vai encerrar."));
    QCOMPARE(QDir::currentPath(), work.Path());
    QVERIFY(DirectoryEntries().isEmpty());
}

// A second Farovi in the folder of a running one, then one after the first
// was killed and left its lock file behind.
void StartUpTest::oneFaroviPerFolder()
{
    WorkDir work;
    WriteFileBytes("Praias.csv", PraiasCsv);
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    first.setProcessEnvironment(environment);
    first.setWorkingDirectory(work.Path());
    // In a folder without igo.db the first one shows its window and waits.
    first.start(FaroviProgram(), {});
    QVERIFY(first.waitForStarted(20000));
    QVERIFY(QTest::qWaitFor([] { return FileExists(kFolderLockName); }, 20000));
    const QStringList before = DirectoryEntries();

    QtDialogs dialogs;
    ModalAnswerer answerer;
    QString text;
    answerer.Then(PressOk(&text));
    QCOMPARE(RunFarovi(dialogs, QByteArray(), ToolPath()), 1);
    QCOMPARE(text, Text("O Farovi já está aberto nesta pasta."));
    QCOMPARE(DirectoryEntries(), before);

    first.kill();
    QVERIFY(first.waitForFinished(20000));
    QVERIFY(FileExists(kFolderLockName));
    bool opened = false;
    WhenWindowReady([&](TForm1& form) {
        opened = true;
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    });
    QCOMPARE(RunFarovi(dialogs, QByteArray(), ToolPath()), 0);
    QVERIFY(opened);
    QVERIFY(!FileExists(kFolderLockName));
}

// An empty lock (left by a crash at the wrong moment), one that is no lock,
// one of a process that has ended on this computer, in today's layout and in
// that of earlier versions: the folder is taken over without a word.
void StartUpTest::locksThatNameNoLiveFaroviAreTakenOver_data()
{
    QTest::addColumn<QByteArray>("lock");
    const QString here = QSysInfo::machineHostName();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no lock") << QByteArray("\x01\x02 not a lock");
    QTest::newRow("a process that has ended") << LockOf(EndedProcessId(), here);
    QTest::newRow("an earlier version's, of a process that has ended")
        << (QByteArray::number(EndedProcessId()) + "\nFarovi\n" + here.toUtf8() + "\n{0b1c2d3e}\n");
}

void StartUpTest::locksThatNameNoLiveFaroviAreTakenOver()
{
    QFETCH(QByteArray, lock);
    WorkDir work;
    WriteFileBytes(kFolderLockName, lock);
    QtDialogs dialogs;
    ModalAnswerer answerer;
    bool opened = false;
    QCOMPARE(RunAndLeave(dialogs, &opened), 0);
    QVERIFY(opened);
    QCOMPARE(answerer.titles, QStringList{});
    QVERIFY(DirectoryEntries().isEmpty());
}

void StartUpTest::aLockOfALiveProcessHoldsTheFolder()
{
    WorkDir work;
    QProcess alive;
#ifdef _WIN32
    // Windows has no sleep command; ping waits a second between its tries.
    alive.start("ping", {"-n", "600", "127.0.0.1"});
#else
    alive.start("sleep", {"600"});
#endif
    QVERIFY(alive.waitForStarted(20000));
    const QByteArray lock = LockOf(alive.processId(), QSysInfo::machineHostName());
    WriteFileBytes(kFolderLockName, lock);
    QtDialogs dialogs;
    ModalAnswerer answerer;
    QString text;
    answerer.Then(PressOk(&text));
    QCOMPARE(RunFarovi(dialogs, QByteArray(), ToolPath()), 1);
    QCOMPARE(text, Text("O Farovi já está aberto nesta pasta."));
    QCOMPARE(ReadFileBytes(kFolderLockName), lock);
    alive.kill();
    alive.waitForFinished(20000);
}

// A folder shared over the network: the lock of another computer says whose
// it is, and the user decides.
void StartUpTest::aLockOfAnotherComputerIsAskedAbout_data()
{
    QTest::addColumn<bool>("takeOver");
    QTest::newRow("Sim: taken over") << true;
    QTest::newRow(Text("Não: the program ends").toUtf8()) << false;
}

void StartUpTest::aLockOfAnotherComputerIsAskedAbout()
{
    QFETCH(bool, takeOver);
    WorkDir work;
    const QByteArray lock = LockOf(QCoreApplication::applicationPid(), "portatil-da-sala");
    WriteFileBytes(kFolderLockName, lock);
    QtDialogs dialogs;
    ModalAnswerer answerer;
    QString question;
    answerer.Then([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box != nullptr);
        question = box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == Text(takeOver ? "Sim" : "Não"))
                button->click();
        }
    });
    bool opened = false;
    QCOMPARE(RunAndLeave(dialogs, &opened), takeOver ? 0 : 1);
    QCOMPARE(opened, takeOver);
    QCOMPARE(question, Text("O ficheiro \"farovi.lock\" diz que o Farovi está aberto nesta pasta no computador "
                            "\"portatil-da-sala\". Se não estiver, a pasta pode ser usada aqui. Usar a pasta neste "
                            "computador?"));
    if (takeOver)
        QVERIFY(DirectoryEntries().isEmpty());
    else
        QCOMPARE(ReadFileBytes(kFolderLockName), lock);
}

// A run that never ended (killed, a power cut) left the user's igo.kml
// aside, and perhaps a cut igo.kml of its own, and its lock says so: the next
// start removes the run's own file, puts the user's back where no igo.kml is,
// and names it either way.
void StartUpTest::aCopyLeftByARunThatNeverEndedIsNamed_data()
{
    QTest::addColumn<QString>("kml");      // "none", "older" or "newer" than the lock
    QTest::addColumn<bool>("runsOwnKml");  // the lock says the run had a KML file
    QTest::addColumn<bool>("putBack");
    QTest::newRow("no igo.kml: put back") << "none" << false << true;
    QTest::newRow("the run's own cut igo.kml: removed, the copy put back") << "older" << true << true;
    QTest::newRow("an igo.kml newer than the lock is the user's: kept, the copy named")
        << "newer" << true << false;
    QTest::newRow("an igo.kml, the run had none: kept, the copy named") << "older" << false << false;
}

void StartUpTest::aCopyLeftByARunThatNeverEndedIsNamed()
{
    QFETCH(QString, kml);
    QFETCH(bool, runsOwnKml);
    QFETCH(bool, putBack);
    WorkDir work;
    const QByteArray users = "<kml><!-- edited by hand --></kml>\r\n";
    const QByteArray other = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml>\r\n<Folder>\r\n";
    WriteFileBytes("igo-20261231-235959.kml", users);
    WriteFileBytes(kFolderLockName, LockOf(EndedProcessId(), QSysInfo::machineHostName(),
                                          QByteArray("igo-20261231-235959.kml\tigo.kml\n") +
                                              (runsOwnKml ? "\tigo.kml\n" : "")));
    const QDateTime lockTime = QDateTime::currentDateTime().addSecs(-60);
    QFile lock(kFolderLockName);
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(lockTime, QFileDevice::FileModificationTime));
    lock.close();
    if (kml != "none") {
        WriteFileBytes("igo.kml", other);
        QFile file("igo.kml");
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(lockTime.addSecs(kml == "older" ? -30 : 30), QFileDevice::FileModificationTime));
    }
    QtDialogs dialogs;
    ModalAnswerer answerer;
    QString text;
    answerer.Then(PressOk(&text));
    bool opened = false;
    QCOMPARE(RunAndLeave(dialogs, &opened), 0);
    QVERIFY(opened);
    if (putBack) {
        QCOMPARE(text, Text("O Farovi não terminou da última vez. O ficheiro \"igo.kml\" que estava na pasta foi "
                            "reposto (estava guardado como \"igo-20261231-235959.kml\")."));
        QCOMPARE(DirectoryEntries(), QStringList{"igo.kml"});
        QCOMPARE(ReadFileBytes("igo.kml"), users);
    } else {
        QCOMPARE(text, Text("O Farovi não terminou da última vez. O ficheiro \"igo.kml\" que estava na pasta está "
                            "guardado como \"igo-20261231-235959.kml\"."));
        QCOMPARE(DirectoryEntries(), (QStringList{"igo-20261231-235959.kml", "igo.kml"}));
        QCOMPARE(ReadFileBytes("igo-20261231-235959.kml"), users);
        QCOMPARE(ReadFileBytes("igo.kml"), other);
    }
}

// A folder that may not be written: said at start, before any file is
// touched, and not taken for one without a database.
void StartUpTest::aReadOnlyFolderIsSaidAndNothingChanges_data()
{
    QTest::addColumn<bool>("withDatabase");
    QTest::newRow("without a database") << false;
    QTest::newRow("with a database") << true;
}

void StartUpTest::aReadOnlyFolderIsSaidAndNothingChanges()
{
    QFETCH(bool, withDatabase);
    WorkDir work;
    WriteFileBytes("Praias.csv", PraiasCsv);
    WriteFileBytes("igo.kml", "<kml/>");
    if (withDatabase)
        WriteFileBytes("igo.db", "database");
    const QStringList before = DirectoryEntries();
    QtDialogs dialogs;
    ModalAnswerer answerer;
    QString text;
    answerer.Then(PressOk(&text));
    int exitCode = 0;
    {
        const ReadOnly readOnly(work.Path());
        if (!readOnly.Active())
            QSKIP(qPrintable(ReadOnlySkipReason(readOnly)));
        exitCode = RunFarovi(dialogs, QByteArray(), ToolPath());
    }
    QCOMPARE(exitCode, 1);
    QCOMPARE(text, withDatabase
                       ? Text("A base de dados \"iGO.db\" não pode ser alterada (só de leitura). O programa vai "
                              "encerrar.")
                       : Text("A pasta \"%1\" não pode ser alterada (só de leitura). O programa vai encerrar.")
                             .arg(QDir::toNativeSeparators(work.Path())));
    QCOMPARE(DirectoryEntries(), before);
    QCOMPARE(ReadFileBytes("igo.kml"), QByteArray("<kml/>"));
}

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
