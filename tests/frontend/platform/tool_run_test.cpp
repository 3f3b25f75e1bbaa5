/*
 * Runs real child processes through ToolRun and checks where they run, how their output turns into
 * lines, and how success, failure and a requested stop are told apart. Small scripts written into
 * a WorkDir play the tool; the last test uses the converter from ToolPath. Start answers at once
 * whether the program began, while lines, counts and the end arrive through the event loop, so
 * signals are connected before Start and the tests then wait in a loop that processes events.
 * FindToolProgram and ParsePointsWritten are tested on their own, without starting a process.
 */
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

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
    void runsInAFolderWhoseNameIsNotText();
    void keepsLinesAndTheirNumberBounded_data();
    void keepsLinesAndTheirNumberBounded();
    void readsTheEncodersCounts_data();
    void readsTheEncodersCounts();
    void aStopLetsTheConverterRollBack();
};

// Waits for run with a local event loop, as the dialogs do.
static void WaitFor(ToolRun& run)
{
    // On a timeout the macro leaves just this function; the caller goes on, with the failure
    // already recorded.
    QTRY_VERIFY_WITH_TIMEOUT(!run.IsRunning(), 20000);
}

void ToolRunTest::runsInTheWorkingDirectoryWithTheCommandLetter()
{
    WorkDir work;
    // The script writes to a relative name, so where.txt lands in the folder the tool ran in. The
    // argument count, or on Windows the empty %2 after the bar, shows that the letter is the sole
    // argument; ^ keeps the bar from acting as a pipe.
    const QString fake = WriteFakeTool(work.File("fake"), "pwd > where.txt; echo \"$#:$1\" >> where.txt\n",
                                       "cd> where.txt\necho %1^|%2>> where.txt\n");
    ToolRun run(fake, "d");
    QVERIFY(run.Start());
    WaitFor(run);
    QVERIFY(run.Succeeded());
#ifdef _WIN32
    // cmd's "cd" shows the folder as Windows spells it.
    QCOMPARE(QString::fromLocal8Bit(ReadFileBytes("where.txt")).toLower(),
             (QDir::toNativeSeparators(QDir(work.Path()).canonicalPath()) + "\r\nd|\r\n").toLower());
#else
    // pwd may print the path with symbolic links resolved, hence the canonical path; 1:d means one
    // argument, d.
    QCOMPARE(ReadFileBytes("where.txt"),
             QDir(work.Path()).canonicalPath().toLocal8Bit() + "\n1:d\n");
#endif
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
    // The pause in the script separates two lines from the third. If output were held back until
    // the exit, the count would go from 0 to 3 without resting at 2, and this wait would time out.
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
    QTest::addColumn<QByteArray>("batch");  // the same on Windows
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("exit 0") << QByteArray("echo done\nexit 0\n") << QByteArray("echo done\nexit /b 0\n") << true
                            << "done";
    // The bare echo adds an empty last line, which LastOutputLine must pass over to reach the
    // message.
    QTest::newRow("exit 1") << QByteArray("echo 'Parser error: x'\necho\nexit 1\n")
                            << QByteArray("echo Parser error: x\necho.\nexit /b 1\n") << false << "Parser error: x";
#ifndef _WIN32
    // A process ended by a signal has not exited with code 0 and must not pass as a success.
    QTest::newRow("killed") << QByteArray("kill -9 $$\n") << QByteArray() << false << "";
#endif
}

void ToolRunTest::succeedsOnlyWithExitCodeZero()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, batch);
    QFETCH(bool, succeeded);
    QFETCH(QString, lastLine);
    WorkDir work;
    ToolRun run(WriteFakeTool(work.File("fake"), script, batch), "e");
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
    // An empty program stays empty: absoluteFilePath would turn it into the work folder's path.
    ToolRun run(program.isEmpty() ? program : QDir(work.Path()).absoluteFilePath(program), "d");
    QSignalSpy finished(&run, &ToolRun::finished);
    QVERIFY(!run.Start());
    QVERIFY(!run.IsRunning());
    QVERIFY(!run.Succeeded());
    // The result of Start is the sole report here; a caller waiting for finished would wait
    // forever.
    QCOMPARE(finished.size(), 0);
}

void ToolRunTest::findsTheToolBesideTheProgramFirst()
{
    WorkDir work;
    QDir().mkdir("beside");
    QDir().mkdir("onpath");
    QDir().mkdir("empty");
#ifdef _WIN32
    // What Windows starts is a file named with an extension of PATHEXT.
    const QString tool = "lumtra.exe";
    WriteFileBytes(work.File("beside/" + tool), "MZ");
    WriteFileBytes(work.File("onpath/" + tool), "MZ");
    WriteFileBytes(work.File("empty/lumtra"), "not executable");
#else
    const QString tool = "lumtra";
    WriteScript(work.File("beside/" + tool), "exit 0\n");
    WriteScript(work.File("onpath/" + tool), "exit 0\n");
    WriteFileBytes(work.File("empty/lumtra"), "not executable");
#endif
    // Put back before the first comparison, because a failing QCOMPARE returns at once and later
    // tests would inherit the changed PATH.
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", work.File("onpath").toLocal8Bit());
    const QString beside = FindToolProgram(work.File("beside"));
    // The lumtra in this folder cannot be executed, so it is passed over and the search goes on to
    // PATH.
    const QString onPath = FindToolProgram(work.File("empty"));
    qputenv("PATH", work.File("empty").toLocal8Bit());
    const QString none = FindToolProgram(work.File("empty"));
    qputenv("PATH", savedPath);
    QCOMPARE(beside, work.File("beside/" + tool));
    QCOMPARE(QDir::fromNativeSeparators(onPath), work.File("onpath/" + tool));
    QCOMPARE(none, QString());
}

// A folder unpacked from another system may have a name in Latin-1, which
// is no UTF-8 and so has no text form here: the tool must still run in it.
void ToolRunTest::runsInAFolderWhoseNameIsNotText()
{
#ifdef _WIN32
    QSKIP("file names are text on Windows");
#else
    WorkDir work;
    WriteScript(work.File("fake"), "echo ran > ran.txt\n");
    const QByteArray folder = "Pontos de Interesse - Bel\xe9m";
    // The system calls take the bytes as they are; a QString path would not keep E9, which is é in
    // Latin-1.
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    QCOMPARE(::chdir(folder.constData()), 0);
    ToolRun run(work.File("fake"), "e");
    // Results are stored first and checked after leaving and removing the folder: a failing check
    // returns early and would leave the process inside it for the tests that follow.
    const bool started = run.Start();
    if (started)
        WaitFor(run);
    const bool ranThere = ::access("ran.txt", F_OK) == 0;
    ::unlink("ran.txt");
    QCOMPARE(::chdir(".."), 0);
    ::rmdir(folder.constData());
    QVERIFY(started);
    QVERIFY(run.Succeeded());
    QVERIFY(ranThere);
#endif
}

void ToolRunTest::keepsLinesAndTheirNumberBounded_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // A cut line keeps one character less than the limit and ends in an ellipsis, so it is exactly
    // kMaxLineLength long: 999 characters and the ellipsis for a limit of 1000.
    const QString cut = QString(ToolRun::kMaxLineLength - 1, 'x') + QChar(0x2026);
    QTest::newRow("10 MB line") << QByteArray("head -c 10000000 /dev/zero | tr '\\000' x\necho\necho fim\n") << 2
                                << cut << "fim";
    QTest::newRow("10 MB without a line end") << QByteArray("head -c 10000000 /dev/zero | tr '\\000' x\n") << 1
                                              << cut << cut;
    // Exactly at the limit nothing is cut and no ellipsis is added.
    QTest::newRow("just the limit") << QByteArray("head -c 1000 /dev/zero | tr '\\000' x\necho\n") << 1
                                    << QString(ToolRun::kMaxLineLength, 'x') << QString(ToolRun::kMaxLineLength, 'x');
    // 1001 characters of two bytes each: cut after the 999th.
    QTest::newRow("one character over") << QByteArray("i=0; while [ $i -lt 1001 ]; do printf '\\303\\243'; i=$((i+1)); done; echo\n")
                                        << 1 << QString(ToolRun::kMaxLineLength - 1, QChar(0xe3)) + QChar(0x2026)
                                        << QString(ToolRun::kMaxLineLength - 1, QChar(0xe3)) + QChar(0x2026);
    // The oldest lines are dropped: with 98001 first and 100000 last, 2000 remain.
    QTest::newRow("100,000 lines") << QByteArray("seq 1 100000\n") << ToolRun::kMaxKeptLines << "98001" << "100000";
}

void ToolRunTest::keepsLinesAndTheirNumberBounded()
{
    QFETCH(QByteArray, script);
    QFETCH(int, lineCount);
    QFETCH(QString, first);
    QFETCH(QString, last);
    WorkDir work;
    WriteScript(work.File("fake"), script);
    ToolRun run(work.File("fake"), "e");
    int signalled = 0;
    connect(&run, &ToolRun::lineRead, this, [&](const QString& line) {
        ++signalled;
        QVERIFY(line.size() <= ToolRun::kMaxLineLength);
    });
    QVERIFY(run.Start());
    WaitFor(run);
    QVERIFY(run.Succeeded());
    QCOMPARE(int(run.OutputLines().size()), lineCount);
    QCOMPARE(run.OutputLines().first(), first);
    QCOMPARE(run.OutputLines().last(), last);
    QCOMPARE(run.LastOutputLine(), last);
    // Dropped lines were signalled too, so 100000 signals can stand against 2000 kept lines.
    QVERIFY(signalled >= lineCount);
}

void ToolRunTest::readsTheEncodersCounts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("written");  // -1: no count
    QTest::addColumn<int>("total");
    QTest::newRow("count") << "SerializePoi(1000/2500)" << 1000 << 2500;
    QTest::newRow("large") << "SerializePoi(999000/1000000)" << 999000 << 1000000;
    // The count must be the whole line: text before or after it makes the line an ordinary one.
    QTest::newRow("other line") << "encoding SerializePoi(1/2)..." << -1 << 0;
    QTest::newRow("more than all") << "SerializePoi(3/2)" << -1 << 0;
    QTest::newRow("no total") << "SerializePoi(3/0)" << -1 << 0;
    QTest::newRow("trailing text") << "SerializePoi(1/2) x" << -1 << 0;
    // 99999999999 is beyond the 2147483647 that a 32-bit int holds.
    QTest::newRow("too large") << "SerializePoi(1/99999999999)" << -1 << 0;
}

void ToolRunTest::readsTheEncodersCounts()
{
    QFETCH(QString, line);
    QFETCH(int, written);
    QFETCH(int, total);
    // These start values equal those expected in the rows without a count, so a rejected line must
    // leave -1 and 0 behind.
    int parsedWritten = -1;
    int parsedTotal = 0;
    QCOMPARE(ParsePointsWritten(line, &parsedWritten, &parsedTotal), written >= 0);
    QCOMPARE(parsedWritten, written);
    QCOMPARE(parsedTotal, total);
}

// A KML of count placemarks in ten folders, in the layout the decoder writes.
static QByteArray KmlOfPlacemarks(int count)
{
    QByteArray kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://earth.google.com/kml/2.0\">\n"
                     "<Folder><name>iGO POI</name>\n";
    for (int folder = 0; folder < 10; ++folder) {
        kml += "<Folder><name>Pontos " + QByteArray::number(folder) + "</name>\n";
        // Folder 3 takes points 3, 13, 23 and so on, so the ten folders together hold each number
        // once.
        for (int i = folder; i < count; i += 10) {
            // The remainder keeps the longitude between 0.25 and 169.25, however many points are
            // asked for.
            kml += "<Placemark><name>Ponto " + QByteArray::number(i) + "</name><Point><coordinates>" +
                   QByteArray::number(i % 170) + ".25,38.5,0</coordinates></Point></Placemark>\n";
        }
        kml += "</Folder>\n";
    }
    return kml + "</Folder>\n</kml>\n";
}

// Cancelar during an encode: the converter is asked to end (SIGTERM; on
// Windows CTRL_BREAK to its process group), rolls back and says so, well
// before the grace time after which it would be killed.
void ToolRunTest::aStopLetsTheConverterRollBack()
{
#ifdef _WIN32
    // wine (8.0) delivers no console event from one process to another:
    // GenerateConsoleCtrlEvent fails there, attached to the converter's
    // console or not. The kill after the grace time still ends the run.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr)
        QSKIP("wine delivers no CTRL_BREAK to another process");
#endif
    WorkDir work;
    // A first, small encode makes the igo.db that the stopped one must leave as it was.
    WriteFileBytes("igo.kml", KmlOfPlacemarks(30));
    {
        ToolRun first(ToolPath(), "e");
        QVERIFY(first.Start());
        WaitFor(first);
        QVERIFY2(first.Succeeded(), qPrintable(first.LastOutputLine()));
    }
    const QByteArray oldDatabase = ReadFileBytes("igo.db");
    // Many points give the encoder counts to report while there is still work left to interrupt.
    WriteFileBytes("igo.kml", KmlOfPlacemarks(200000));
    ToolRun run(ToolPath(), "e");
    QElapsedTimer sinceStop;
    connect(&run, &ToolRun::pointsWritten, this, [&] {
        // More counts may arrive before the converter ends; the guard keeps them from restarting
        // the timer and asking for a second stop.
        if (!run.StopRequested()) {
            sinceStop.start();
            run.Stop();
        }
    });
    QVERIFY(run.Start());
    QTRY_VERIFY_WITH_TIMEOUT(!run.IsRunning(), 60000);
    // Checked before the timer is read: without any progress it was never started, and elapsed on
    // an unstarted QElapsedTimer is undefined.
    QVERIFY2(run.StopRequested(), "the encoder printed no progress");
    QVERIFY2(sinceStop.elapsed() < ToolRun::kStopGraceMs, "the converter was killed, not stopped");
    QVERIFY(run.WasStopped());
    QCOMPARE(run.LastOutputLine(), QStringLiteral("Interrupted; igo.db was not changed"));
    QVERIFY(ReadFileBytes("igo.db") == oldDatabase);
}

QTEST_GUILESS_MAIN(ToolRunTest)
#include "tool_run_test.moc"
