#include <QtTest>

#include <QDir>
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
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, steps] {
        if (QApplication::activeModalWidget() != nullptr)
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<TForm1*>(window);
            if (form != nullptr && form->isVisible() && form->Panel1->text() != Text(Expected::PanelInitial)) {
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
    return QFileInfo(ToolPath()).dir().filePath("Farovi");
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
    QVERIFY(!FileExists(FolderLockName));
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
    QVERIFY(QTest::qWaitFor([] { return FileExists(FolderLockName); }, 20000));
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
    QVERIFY(FileExists(FolderLockName));
    bool opened = false;
    WhenWindowReady([&](TForm1& form) {
        opened = true;
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    });
    QCOMPARE(RunFarovi(dialogs, QByteArray(), ToolPath()), 0);
    QVERIFY(opened);
    QVERIFY(!FileExists(FolderLockName));
}

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
