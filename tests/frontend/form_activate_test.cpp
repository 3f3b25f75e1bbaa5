/*
 * Activates the main form in a work folder and checks what its start does with igo.db and igo.kml.
 * A test writes the input files and a shell script that plays the decoder, names the script with
 * SetToolProgram, then calls ShowAndActivate and compares the dialogs, the form and the bytes on
 * disk. Files and script must be there before the activation, because the form looks at the folder
 * and runs the decoder during it. The cut is also tested alone, through TrimDecodedKml with no
 * activation. The exact folder listings hold only if each data row starts in an empty folder.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QLabel>

#include "form1.h"
#include "form_start.h"
#include "read_only.h"
#include "scripted_dialogs.h"
#include "window_test.h"
#include "work_dir.h"

using Kind = ScriptedDialogs::Kind;

namespace {

// igo.kml as the decoder writes it for two groups, with CR LF line ends.
const QByteArray DecodedTwoGroups =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"
    "<Folder>\r\n"
    "<name>iGO POI</name>\r\n"
    "  <Folder>\r\n"
    "    <name>Praias</name>\r\n"
    "    <Placemark>\r\n"
    "      <name>Praia da Rocha</name>\r\n"
    "      <description></description>\r\n"
    "      <Point>\r\n"
    "        <coordinates>-8.537100,37.117900,0</coordinates>\r\n"
    "      </Point>\r\n"
    "    </Placemark>\r\n"
    "  </Folder>\r\n"
    "  <Folder>\r\n"
    "    <name>Museus &amp; Pal\xc3\xa1" "cios</name>\r\n"
    "  </Folder>\r\n"
    "</Folder>\r\n"
    "</kml>\r\n";

// The search text spans two lines, so the closing tag of a group, which no "</kml>" follows,
// cannot match; the cut falls just before the outer "</Folder>". This must stay below
// DecodedTwoGroups: within one source file, constants are initialised in the order of their
// definitions.
const QByteArray CutTwoGroups = DecodedTwoGroups.left(DecodedTwoGroups.indexOf("</Folder>\r\n</kml>"));

// A stand-in for the converter: "d" writes decoded.kml as igo.kml after a
// while (so a front end that did not wait would cut nothing), and notes
// each command it was given in commands.txt.
const QByteArray SlowDecoder =
    "echo \"$1\" >> commands.txt\n"
    "sleep 0.3\n"
    "cp decoded.kml igo.kml\n";

}  // namespace

class FormActivateTest : public WindowTest {
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the one ending in _data runs first and adds rows, then the test
    // runs once for each row.
    void newDatabaseModeStartsNothingAndShowsNothing_data();
    void newDatabaseModeStartsNothingAndShowsNothing();
    void updateModeWaitsForTheDecoderAndCutsItsFile_data();
    void updateModeWaitsForTheDecoderAndCutsItsFile();
    void cutFallsOnTheFirstLineBeginningWithFold_data();
    void cutFallsOnTheFirstLineBeginningWithFold();
    void decoderFailureEndsTheProgramWithoutCutting_data();
    void decoderFailureEndsTheProgramWithoutCutting();
    void cancellingTheDecoderEndsTheProgramWithoutCutting();
    void aReadOnlyDatabaseIsSaidAndNothingChanges();
};

void FormActivateTest::newDatabaseModeStartsNothingAndShowsNothing_data()
{
    QTest::addColumn<bool>("databaseDirectory");
    QTest::newRow("no igo.db") << false;
    // A folder called igo.db does not count as a database, so this row expects the same outcome as
    // no igo.db at all.
    QTest::newRow("igo.db a directory") << true;
}

void FormActivateTest::newDatabaseModeStartsNothingAndShowsNothing()
{
    QFETCH(bool, databaseDirectory);
    WriteScript(work->File("fake"), SlowDecoder);
    WriteFileBytes("igo.kml", DecodedTwoGroups);
    if (databaseDirectory)
        QDir().mkdir("igo.db");
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    QCOMPARE(form->Panel1->text(), QString::fromUtf8(Expected::PanelNewDatabase));
    QCOMPARE(form->UpdateMode, 0);
    QVERIFY(dialogs->shown.isEmpty());
    // The script's first act is to append to commands.txt, so a missing commands.txt shows that
    // the decoder was never started.
    QVERIFY(!FileExists("commands.txt"));
    // The user's igo.kml is out of the way of the KML to be written, and
    // back under its name once the program ends without storing.
    const QStringList copies = QDir().entryList({"igo-*.kml"});
    QCOMPARE(copies.size(), 1);
    // The name carries eight digits, a dash and six digits: igo-12345678-123456.kml would match.
    // The pattern igo-*.kml above needs the dash, so it cannot pick up igo.kml itself.
    QVERIFY(QRegularExpression("^igo-\\d{8}-\\d{6}\\.kml$").match(copies[0]).hasMatch());
    QCOMPARE(ReadFileBytes(copies[0]), DecodedTwoGroups);
    QVERIFY(!FileExists("igo.kml"));
    QVERIFY(form->isVisible());
    // Closing the form is what puts the old file back. The checks below follow at once, so the
    // renaming has to be finished when close() returns.
    form->close();
    QCOMPARE(ReadFileBytes("igo.kml"), DecodedTwoGroups);
    QVERIFY(QDir().entryList({"igo-*.kml"}).isEmpty());
}

// A database that may not be written is said at once: no new database is
// made beside it, no decode and no copy happen.
void FormActivateTest::aReadOnlyDatabaseIsSaidAndNothingChanges()
{
    WriteScript(work->File("fake"), SlowDecoder);
    WriteFileBytes("igo.db", "x");
    WriteFileBytes("igo.kml", DecodedTwoGroups);
    // Taken before the activation, so that a new commands.txt, igo-*.kml or database would make
    // the later comparison fail.
    const QStringList before = DirectoryEntries();
    {
        // readOnly lives only inside this block, so the activation has to happen in it too.
        const ReadOnly readOnly("igo.db");
        // If the file could still be written, the form would take the update path and the
        // expectations below would not apply, so the test is skipped.
        if (!readOnly.Active())
            QSKIP(qPrintable(ReadOnlySkipReason(readOnly)));
        form->SetToolProgram(work->File("fake"));
        QVERIFY(ShowAndActivate(*form));
        QVERIFY(!form->isVisible());
    }
    QCOMPARE(dialogs->Messages(), QStringList{QString::fromUtf8(
                                      "A base de dados \"iGO.db\" não pode ser alterada (só de leitura). O "
                                      "programa vai encerrar.")});
    QCOMPARE(DirectoryEntries(), before);
    QCOMPARE(ReadFileBytes("igo.db"), QByteArray("x"));
    QCOMPARE(ReadFileBytes("igo.kml"), DecodedTwoGroups);
}

void FormActivateTest::updateModeWaitsForTheDecoderAndCutsItsFile_data()
{
    QTest::addColumn<QString>("database");
    QTest::newRow("igo.db") << "igo.db";
    QTest::newRow("found ignoring case") << "iGO.db";
}

void FormActivateTest::updateModeWaitsForTheDecoderAndCutsItsFile()
{
    QFETCH(QString, database);
    WriteScript(work->File("fake"), SlowDecoder);
    // No igo.kml exists yet. The one compared at the end can therefore only come from the script,
    // which copies decoded.kml to it.
    WriteFileBytes("decoded.kml", DecodedTwoGroups);
    WriteFileBytes(database, "database");
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));

    QCOMPARE(form->Panel1->text(), QString::fromUtf8(Expected::PanelUpdate));
    QCOMPARE(form->UpdateMode, 1);
    // The script appends its first argument on each run, so a single "d" line means one run, and
    // that it was asked to decode.
    QCOMPARE(ReadFileBytes("commands.txt"), QByteArray("d\n"));
    // The order matters: the user is told about the update first, then the wait for the decoder is
    // shown, and the update mode is announced only after it has ended.
    QCOMPARE(dialogs->shown.size(), 3);
    QCOMPARE(dialogs->shown[0].kind, Kind::Message);
    QCOMPARE(dialogs->shown[0].text, QString::fromUtf8(Expected::UpdatingMessage));
    QCOMPARE(dialogs->shown[1].kind, Kind::Wait);
    QCOMPARE(dialogs->shown[2].kind, Kind::Message);
    QCOMPARE(dialogs->shown[2].text, QString::fromUtf8(Expected::UpdateModeMessage));
    QCOMPARE(ReadFileBytes("igo.kml"), CutTwoGroups);
    // Checks the constant itself: the last line kept is the indented closing tag of the last
    // group, while the outer folder stays open.
    QVERIFY(CutTwoGroups.endsWith("  </Folder>\r\n"));
    // The full listing also shows that the cut leaves no temporary file and that the database
    // keeps the spelling it was found under.
    QCOMPARE(DirectoryEntries(),
             (QStringList{"commands.txt", "decoded.kml", "fake", database, "igo.kml"}));
    QCOMPARE(ReadFileBytes(database), QByteArray("database"));
    QVERIFY(form->isVisible());
}

void FormActivateTest::cutFallsOnTheFirstLineBeginningWithFold_data()
{
    QTest::addColumn<QByteArray>("decoded");
    QTest::addColumn<QByteArray>("cut");

    QTest::newRow("decoder output") << DecodedTwoGroups << CutTwoGroups;
    // Lines are written anew with CR LF whatever ended them before, so "<a>\n" becomes "<a>\r\n".
    QTest::newRow("bare line feeds come out CR LF")
        << QByteArray("<a>\n  <Folder>\n  </Folder>\n</Folder>\n</kml>\n")
        << QByteArray("<a>\r\n  <Folder>\r\n  </Folder>\r\n");
    // Only the six characters "</Fold" at the start of a line count; what follows them is not
    // looked at.
    QTest::newRow("other characters after </Fold")
        << QByteArray("a\r\n</Foldxyz\r\nb\r\n") << QByteArray("a\r\n");
    QTest::newRow("exactly </Fold") << QByteArray("a\r\n</Fold\r\nb\r\n") << QByteArray("a\r\n");
    QTest::newRow("lower case does not cut")
        << QByteArray("a\r\n</folder>\r\nb\r\n") << QByteArray("a\r\n</folder>\r\nb\r\n");
    // Groups close with an indented "  </Folder>". If that matched, the cut would drop everything
    // after the first group.
    QTest::newRow("indented does not cut")
        << QByteArray("a\r\n  </Folder>\r\nb\r\n") << QByteArray("a\r\n  </Folder>\r\nb\r\n");
    QTest::newRow("</Fo is copied") << QByteArray("</Fo\r\nb\r\n") << QByteArray("</Fo\r\nb\r\n");
    QTest::newRow("the first of two cuts")
        << QByteArray("a\r\n</Folder>\r\nb\r\n</Folder>\r\nc\r\n") << QByteArray("a\r\n");
    // The last line "b" has no line end in the input and gains CR LF in the output.
    QTest::newRow("no such line: copied whole")
        << QByteArray("a\r\n  <Folder>\r\nb") << QByteArray("a\r\n  <Folder>\r\nb\r\n");
    // Cutting a second time changes nothing, because the outer closing tag is already gone.
    QTest::newRow("cut already") << CutTwoGroups << CutTwoGroups;
    QTest::newRow("first line") << QByteArray("</Folder>\r\n</kml>\r\n") << QByteArray();
    QTest::newRow("empty file") << QByteArray() << QByteArray();
}

void FormActivateTest::cutFallsOnTheFirstLineBeginningWithFold()
{
    QFETCH(QByteArray, decoded);
    QFETCH(QByteArray, cut);
    WriteFileBytes("igo.kml", decoded);
    // The form is not activated in this test, so the file name is set by hand before the call.
    form->KmlFileName = "igo.kml";
    QString reason;
    QVERIFY(form->TrimDecodedKml(&reason));
    QVERIFY(reason.isEmpty());
    QCOMPARE(ReadFileBytes("igo.kml"), cut);
    QCOMPARE(DirectoryEntries(), QStringList{"igo.kml"});
}

void FormActivateTest::decoderFailureEndsTheProgramWithoutCutting_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("messages");
    const QString updating = QString::fromUtf8(Expected::UpdatingMessage);
    const QString failed = QString::fromUtf8(Expected::DecodeFailedMessage);
    // The blank line that the script prints last does not appear in the expected message; only the
    // error text follows the fixed sentence, on a line of its own.
    QTest::newRow("decoder fails")
        << QByteArray("echo 'Database error: file is not a database (code 26)'\necho\nexit 1\n")
        << QStringList{updating, failed + "\nDatabase error: file is not a database (code 26)"};
    // The shell kills itself before printing anything, so the message is the fixed sentence alone,
    // with no line added.
    QTest::newRow("decoder crashes") << QByteArray("kill -9 $$\n") << QStringList{updating, failed};
    // An empty script means that no program is written at all. The missing tool is then the only
    // message: the updating message does not come before it.
    QTest::newRow("no decoder") << QByteArray()
                                << QStringList{QString::fromUtf8(Expected::ToolNotFoundMessage)};
}

void FormActivateTest::decoderFailureEndsTheProgramWithoutCutting()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, messages);
    if (!script.isEmpty())
        WriteScript(work->File("fake"), script);
    // A stale file from an earlier run: cutting it and encoding the result
    // would lose every point of the database.
    WriteFileBytes("igo.kml", DecodedTwoGroups);
    WriteFileBytes("igo.db", "database");
    form->SetToolProgram(script.isEmpty() ? QString("/nonexistent/lumtra") : work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    // A hidden form is how the test sees that the program has ended itself.
    QVERIFY(!form->isVisible());
    QCOMPARE(dialogs->Messages(), messages);
    QCOMPARE(ReadFileBytes("igo.kml"), DecodedTwoGroups);
    QVERIFY(!FileExists("lixo.kml"));
    QCOMPARE(ReadFileBytes("igo.db"), QByteArray("database"));
}

void FormActivateTest::cancellingTheDecoderEndsTheProgramWithoutCutting()
{
    // exec puts sleep in the shell's place. Without it, ending the shell would leave sleep running
    // as an orphan for up to ten minutes.
    WriteScript(work->File("fake"), "echo 'a decoder that never ends'\nexec sleep 600\n");
    WriteFileBytes("igo.kml", DecodedTwoGroups);
    WriteFileBytes("igo.db", "database");
    // Set before the activation, because the wait for the decoder takes place inside
    // ShowAndActivate.
    dialogs->cancelTools = true;
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    QVERIFY(!form->isVisible());
    QCOMPARE(dialogs->Messages(), (QStringList{QString::fromUtf8(Expected::UpdatingMessage),
                                              QString::fromUtf8(Expected::CancelledMessage)}));
    QCOMPARE(ReadFileBytes("igo.kml"), DecodedTwoGroups);
    QCOMPARE(ReadFileBytes("igo.db"), QByteArray("database"));
}

// QTEST_MAIN creates the QApplication that widgets need. The .moc line after it is required
// because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FormActivateTest)
#include "form_activate_test.moc"
