#include <QtTest>

#include <QDir>

#include "platform/tool_run.h"
#include "work_dir.h"

class ToolRunTest : public QObject {
    Q_OBJECT

private slots:
    void runsInTheWorkingDirectoryWithTheCommandLetter();
    void readsOutputLinesAsTheyCome();
    void succeedsOnlyWithExitCodeZero_data();
    void succeedsOnlyWithExitCodeZero();
    void aProgramThatCannotStartHasFailed_data();
    void aProgramThatCannotStartHasFailed();
    void findsTheToolBesideTheProgramFirst();
};

// Waits for run with a local event loop, as the dialogs do.
static void WaitFor(ToolRun& run)
{
    QTRY_VERIFY_WITH_TIMEOUT(!run.IsRunning(), 20000);
}

void ToolRunTest::runsInTheWorkingDirectoryWithTheCommandLetter()
{
    WorkDir work;
    WriteScript(work.File("fake"), "pwd > where.txt; echo \"$#:$1\" >> where.txt\n");
    ToolRun run(work.File("fake"), "d");
    QVERIFY(run.Start());
    WaitFor(run);
    QVERIFY(run.Succeeded());
    QCOMPARE(ReadFileBytes("where.txt"),
             QDir(work.Path()).canonicalPath().toLocal8Bit() + "\n1:d\n");
}

void ToolRunTest::readsOutputLinesAsTheyCome()
{
    WorkDir work;
    // Standard error is part of the stream; the last message has no line end.
    WriteScript(work.File("fake"),
                "printf 'encoding Praias...\\r\\n'\n"
                "printf 'encoding S\\303\\243o Jo\\303\\243o...\\n' >&2\n"
                "sleep 1\n"
                "printf 'Unable to open igo.kml'\n");
    ToolRun run(work.File("fake"), "e");
    QStringList signalled;
    connect(&run, &ToolRun::lineRead, this, [&](const QString& line) { signalled.append(line); });
    QSignalSpy finished(&run, &ToolRun::finished);
    QVERIFY(run.Start());
    QVERIFY(run.IsRunning());
    QTRY_COMPARE(signalled.size(), 2);
    WaitFor(run);
    const QStringList expected{"encoding Praias...", QString::fromUtf8("encoding São João..."),
                               "Unable to open igo.kml"};
    QCOMPARE(signalled, expected);
    QCOMPARE(run.OutputLines(), expected);
    QCOMPARE(run.LastOutputLine(), QString("Unable to open igo.kml"));
    QCOMPARE(finished.size(), 1);
}

void ToolRunTest::succeedsOnlyWithExitCodeZero_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("exit 0") << QByteArray("echo done\nexit 0\n") << true << "done";
    QTest::newRow("exit 1") << QByteArray("echo 'Parser error: x'\necho\nexit 1\n") << false
                            << "Parser error: x";
    QTest::newRow("killed") << QByteArray("kill -9 $$\n") << false << "";
}

void ToolRunTest::succeedsOnlyWithExitCodeZero()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, succeeded);
    QFETCH(QString, lastLine);
    WorkDir work;
    WriteScript(work.File("fake"), script);
    ToolRun run(work.File("fake"), "e");
    QVERIFY(run.Start());
    WaitFor(run);
    QCOMPARE(run.Succeeded(), succeeded);
    QCOMPARE(run.LastOutputLine(), lastLine);
}

void ToolRunTest::aProgramThatCannotStartHasFailed_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("none found") << QString();
    QTest::newRow("missing") << QString("/nonexistent/lumtra");
    QTest::newRow("not executable") << QString("plain.txt");
}

void ToolRunTest::aProgramThatCannotStartHasFailed()
{
    QFETCH(QString, program);
    WorkDir work;
    WriteFileBytes("plain.txt", "echo\n");
    ToolRun run(program.isEmpty() ? program : QDir(work.Path()).absoluteFilePath(program), "d");
    QSignalSpy finished(&run, &ToolRun::finished);
    QVERIFY(!run.Start());
    QVERIFY(!run.IsRunning());
    QVERIFY(!run.Succeeded());
    QCOMPARE(finished.size(), 0);
}

void ToolRunTest::findsTheToolBesideTheProgramFirst()
{
    WorkDir work;
    QDir().mkdir("beside");
    QDir().mkdir("onpath");
    QDir().mkdir("empty");
    WriteScript(work.File("beside/lumtra"), "exit 0\n");
    WriteScript(work.File("onpath/lumtra"), "exit 0\n");
    WriteFileBytes(work.File("empty/lumtra"), "not executable");
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", work.File("onpath").toLocal8Bit());
    const QString beside = FindToolProgram(work.File("beside"));
    const QString onPath = FindToolProgram(work.File("empty"));
    qputenv("PATH", work.File("empty").toLocal8Bit());
    const QString none = FindToolProgram(work.File("empty"));
    qputenv("PATH", savedPath);
    QCOMPARE(beside, work.File("beside/lumtra"));
    QCOMPARE(onPath, work.File("onpath/lumtra"));
    QCOMPARE(none, QString());
}

QTEST_GUILESS_MAIN(ToolRunTest)
#include "tool_run_test.moc"
