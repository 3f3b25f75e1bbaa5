#include <QtTest>

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <signal.h>
#include <sys/types.h>

#include "form1.h"
#include "form_start.h"
#include "modal_answerer.h"
#include "platform/tool_run.h"
#include "scripted_dialogs.h"
#include "window_test.h"
#include "work_dir.h"

// The front end when the converter hangs or crashes, and with a category of
// 100,000 points through the real converter.

namespace {

// Waits for the tool without the test double's one-minute cap (a big
// conversion under the sanitizers may take longer), and lets a test act while
// the tool still runs: after stillRunningAfterMs, stillRunning is called once.
class PatientDialogs : public ScriptedDialogs {
public:
    void WaitForTool(ToolRun& run, const QString& label, bool showOutput) override
    {
        shown.append({Kind::Wait, label, QString()});
        if (run.IsRunning()) {
            QEventLoop loop;
            QObject::connect(&run, &ToolRun::finished, &loop, &QEventLoop::quit);
            if (stillRunning) {
                QTimer::singleShot(stillRunningAfterMs, &loop, [&] {
                    if (run.IsRunning())
                        stillRunning(Messages());
                });
            }
            QTimer::singleShot(600000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (showOutput)
            toolOutput += run.OutputLines();
    }

    int stillRunningAfterMs = 2000;
    std::function<void(const QStringList& messagesSoFar)> stillRunning;
};

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A converter that hangs on the command letter given: it records its process
// id in tool.pid, prints a line and sleeps. The other command behaves.
QByteArray HangingTool(const char* letter)
{
    return QByteArray("case \"$1\" in\n") + letter +
           ") echo $$ > tool.pid\n"
           "   echo 'encoding Praias...'\n"
           "   exec sleep 600 ;;\n"
           "d) cp decoded.kml igo.kml ;;\n"
           "esac\n"
           "exit 0\n";
}

// Ends the hanging tool as a user would, from outside.
void KillTool()
{
    const QByteArray pid = ReadFileBytes("tool.pid").trimmed();
    QVERIFY(!pid.isEmpty());
    QCOMPARE(::kill(pid_t(pid.toInt()), SIGKILL), 0);
}

// count points in a CSV file: "Ponto 0" to "Ponto <count - 1>".
void WritePointsCsv(const QString& name, int count)
{
    QByteArray csv;
    csv.reserve(qsizetype(count) * 40);
    for (int i = 0; i < count; ++i) {
        csv += QByteArray::number(-9.5 + (i % 1000) * 0.001, 'f', 4) + ", " +
               QByteArray::number(38.5 + (i / 1000) * 0.001, 'f', 4) + ", \"Ponto " + QByteArray::number(i) +
               "\"\r\n";
    }
    WriteFileBytes(name, csv);
}

// Every row of the two POI tables of igo.db, read with sqlite3, which rolls
// back a transaction left behind by a tool that was killed.
QByteArray PoiTables(bool* read)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral(FAROVI_SQLITE3),
                 {"igo.db", "SELECT 'group', ID, F1, F2, hex(HDR), hex(DATA) FROM WPOIGLOUP_V1 ORDER BY ID;"
                            "SELECT 'label', ID, F1, F2, hex(HDR), hex(DATA) FROM WPOILABEL_V1 ORDER BY ID;"});
    *read = sqlite.waitForFinished(120000) && sqlite.exitStatus() == QProcess::NormalExit &&
            sqlite.exitCode() == 0;
    return sqlite.readAllStandardOutput();
}

int RowCount(const QByteArray& tables, const char* kind)
{
    int rows = 0;
    for (const QByteArray& line : tables.split('\n'))
        rows += line.startsWith(QByteArray(kind) + '|') ? 1 : 0;
    return rows;
}

}  // namespace

class FrontendFaultsTest : public WindowTest {
    Q_OBJECT

protected:
    std::unique_ptr<ScriptedDialogs> NewDialogs() const override { return std::make_unique<PatientDialogs>(); }

private:
    PatientDialogs& Patient() { return static_cast<PatientDialogs&>(*dialogs); }

private slots:
    void aHangingEncoderIsNeverReportedAsSuccess();
    void aHangingDecoderEndsTheProgramWithoutCuttingTheFile();
    void aCategoryOf100000PointsConverts();
    void cancellingTheEncodeKeepsTheOldTables_data();
    void cancellingTheEncodeKeepsTheOldTables();
};

void FrontendFaultsTest::aHangingEncoderIsNeverReportedAsSuccess()
{
    WriteScript(work->File("fake"), HangingTool("e"));
    WriteFileBytes("Praias.csv", "-8.611, 41.146, \"Ponto A\"\r\n");
    QStringList messagesWhileHanging;
    Patient().stillRunning = [&](const QStringList& messages) {
        messagesWhileHanging = messages;
        KillTool();
    };
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    EnterAndConvert(*form, *dialogs, {"Praias"});

    QVERIFY(!messagesWhileHanging.isEmpty());
    QCOMPARE(messagesWhileHanging.last(), Text(Expected::NamingRuleMessage));
    QCOMPARE(Patient().reviews.size(), 1);
    const QStringList messages = dialogs->Messages();
    QVERIFY(!messages.last().startsWith(Text(Expected::SuccessMessage)));
    QCOMPARE(messages.last(), Text(Expected::ConversionFailedMessage) + "\nencoding Praias...");
    QVERIFY(!form->isVisible());
}

void FrontendFaultsTest::aHangingDecoderEndsTheProgramWithoutCuttingTheFile()
{
    WriteScript(work->File("fake"), HangingTool("d"));
    WriteFileBytes("igo.db", "database");
    const QByteArray stale = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n</Folder>\r\n</kml>\r\n";
    WriteFileBytes("igo.kml", stale);
    bool killed = false;
    Patient().stillRunning = [&](const QStringList&) {
        KillTool();
        killed = true;
    };
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));

    QVERIFY(killed);
    QCOMPARE(dialogs->Messages(), (QStringList{Text(Expected::UpdatingMessage),
                                              Text(Expected::DecodeFailedMessage) + "\nencoding Praias..."}));
    QCOMPARE(ReadFileBytes("igo.kml"), stale);
    QCOMPARE(ReadFileBytes("igo.db"), QByteArray("database"));
    QVERIFY(!form->isVisible());
}

void FrontendFaultsTest::aCategoryOf100000PointsConverts()
{
    const int points = 100000;
    WritePointsCsv("Pontos.csv", points);
    form->SetToolProgram(ToolPath());
    QVERIFY(ShowAndActivate(*form));
    EnterAndConvert(*form, *dialogs, {"Pontos"});
    QCOMPARE(dialogs->Messages().last(), Expected::SuccessWithContent(1, points));
    QVERIFY(dialogs->toolOutput.contains(QString("SerializePoi(99000/%1)").arg(points)));

    QProcess tool;
    tool.start(ToolPath(), {"d"});
    QVERIFY(tool.waitForFinished(600000));
    QCOMPARE(tool.exitCode(), 0);
    // The tool writes over the front end's iGO.kml: the names are one file on
    // the target platform, and the tool finds it ignoring case.
    const QString decoded = QDir::current().entryList({"igo.kml"}, QDir::Files).value(0);
    QVERIFY(!decoded.isEmpty());
    const QList<QByteArray> lines = CrLfLines(ReadFileBytes(decoded));
    QCOMPARE(lines.count("  <Folder>"), 1);
    QCOMPARE(lines.count("    <name>Pontos</name>"), 1);
    QCOMPARE(lines.count("    <Placemark>"), points);
    QVERIFY(lines.contains("      <name>Ponto 0</name>"));
    QVERIFY(lines.contains("      <name>Ponto 99999</name>"));
}

void FrontendFaultsTest::cancellingTheEncodeKeepsTheOldTables_data()
{
    // Cancelar is pressed once the encoder's output holds this text (empty:
    // as soon as the progress dialog is up).
    QTest::addColumn<QString>("moment");
    QTest::newRow("at once") << QString();
    QTest::newRow("after reading the file") << "encoding Pontos...";
    QTest::newRow("after 10,000 points") << "SerializePoi(10000/";
    QTest::newRow("after 50,000 points") << "SerializePoi(50000/";
    QTest::newRow("after 90,000 points") << "SerializePoi(90000/";
}

// Through the real dialogs, in update mode, as a user cancels a large
// update: either it was cancelled and igo.db holds its old tables, or the
// tool had finished its work before the cancel reached it and the success
// message says so; never the cancel message over changed tables.
void FrontendFaultsTest::cancellingTheEncodeKeepsTheOldTables()
{
    QFETCH(QString, moment);
    const int points = 100000;
    WriteFileBytes("igo.kml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n<Folder><name>iGO POI</name>\r\n"
                              "<Folder><name>Praias</name>\r\n"
                              "<Placemark><name>Rocha</name><Point><coordinates>-8.5371,37.1179,0</coordinates></Point></Placemark>\r\n"
                              "<Placemark><name>Falesia</name><Point><coordinates>-8.2897,37.0878,0</coordinates></Point></Placemark>\r\n"
                              "</Folder>\r\n</Folder>\r\n</kml>\r\n");
    QProcess encode;
    encode.start(ToolPath(), {"e"});
    QVERIFY(encode.waitForFinished(120000));
    QCOMPARE(encode.exitCode(), 0);
    bool read = false;
    const QByteArray oldTables = PoiTables(&read);
    QVERIFY(read);
    QCOMPARE(RowCount(oldTables, "label"), 2);
    WritePointsCsv("Pontos.csv", points);

    OpenWindowOnRealDialogs();
    form->SetToolProgram(ToolPath());
    ModalAnswerer answerer;
    answerer.Then(PressOk());  // "Actualização POIs:"
    answerer.Then(PressOk());  // the existing database
    QVERIFY(ShowAndActivate(*form));
    QTRY_COMPARE_WITH_TIMEOUT(answerer.Pending(), 0, 120000);
    QCOMPARE(form->UpdateMode, 1);

    bool cancelled = false;
    QString pressedWith;
    QString progressLine;
    QPair<int, int> barState{-1, -1};
    answerer.whileProgress = [&](QWidget* dialog) {
        auto* output = dialog->findChild<QPlainTextEdit*>();
        const QString text = output != nullptr ? output->toPlainText() : QString();
        if (cancelled || !text.contains(moment))
            return;
        cancelled = true;
        pressedWith = text.section('\n', -1);
        if (auto* line = dialog->findChild<QLabel*>("toolProgressLine"); line != nullptr && line->isVisible())
            progressLine = line->text();
        if (auto* bar = dialog->findChild<QProgressBar*>("toolProgressBar"))
            barState = {bar->value(), bar->maximum()};
        dialog->findChild<QPushButton*>("cancelButton")->click();
    };
    QString result;
    answerer.Then(TypeAndEnter("1"));
    answerer.Then(PressOk());
    answerer.Then(TypeAndEnter("Pontos"));
    answerer.Then(PressReviewButton(true));  // the review, once the KML file is written
    answerer.Then(PressOk(&result));
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(answerer.Pending(), 0);
    QVERIFY(!form->isVisible());

    // What the user saw when pressing Cancelar: the points written so far
    // (of the old and the new ones), the bar at the same count.
    if (moment.startsWith("SerializePoi")) {
        const int written = pressedWith.section('(', 1).section('/', 0, 0).toInt();
        QVERIFY(written >= moment.section('(', 1).section('/', 0, 0).toInt());
        QCOMPARE(progressLine, QString("A gravar os pontos: %1 de %2").arg(written).arg(points + 2));
        QCOMPARE(barState, qMakePair(written, points + 2));
    } else if (moment.isEmpty()) {
        QCOMPARE(progressLine, QString());
        QCOMPARE(barState.second, 0);
    }

    const QByteArray tables = PoiTables(&read);
    QVERIFY(read);
    if (result == Text(Expected::CancelledMessage)) {
        QVERIFY(cancelled);
        QCOMPARE(tables, oldTables);
    } else {
        // Too late: the tool was done before the cancel reached it.
        QVERIFY2(!moment.isEmpty(), "the cancel at once came too late");
        // The success says so, and names the user's igo.kml kept aside.
        QVERIFY2(result.startsWith(Expected::SuccessWithContent(2, points + 2) + '\n'), qPrintable(result));
        QVERIFY2(result.contains(Text("O ficheiro \"igo.kml\" que estava na pasta ficou guardado como \"igo-")),
                 qPrintable(result));
        QVERIFY2(result.endsWith(Text("\nO cancelamento chegou tarde: a conversão já tinha terminado e os pontos "
                                      "foram gravados.")),
                 qPrintable(result));
        QCOMPARE(RowCount(tables, "group"), 2);
        QCOMPARE(RowCount(tables, "label"), points + 2);
        qInfo("the tool ended before the cancel at \"%s\" reached it", qPrintable(pressedWith));
    }
}

QTEST_MAIN(FrontendFaultsTest)
#include "frontend_faults_test.moc"
