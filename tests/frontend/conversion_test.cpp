/*
 * Tests drive the form through a whole conversion, from typed category names to the final message,
 * with scripted answers in place of a user and a small shell script in place of the converter.
 * Each test first fills the working directory with CSV files, and with a database where one is
 * wanted, then points the form at the script, shows it and presses its buttons. The front end
 * turns the CSV files into one KML file and hands that to the script. The checks then compare what
 * is left behind: the script's copy of the KML, its log of commands, the messages shown, and
 * whether the form is still visible.
 */
#include <QtTest>

#include <QPushButton>

#include <QDir>

#ifndef _WIN32
#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "form1.h"
#include "form_start.h"
#include "scripted_dialogs.h"
#include "window_test.h"
#include "work_dir.h"

using Kind = ScriptedDialogs::Kind;
using Lines = QList<QByteArray>;

namespace {

// What a KML file starts with when there is no database to extend. The "Unnamed" folder holds no
// placemark, so it adds nothing to the group count: one category with one point is still reported
// as 1 and 1.
const QByteArray Header =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"
    "<Folder>\r\n"
    "<name>iGO POI</name>\r\n"
    "  <Folder>\r\n"
    "    <name>Unnamed</name>\r\n"
    "  </Folder>\r\n";
// Closes the outer folder and the document that Header, or a decoded database, leaves open.
// Category folders therefore go right before it.
const QByteArray End = "</Folder>\r\n</kml>\r\n";

// The text is joined in as given, so a caller expecting markup must pass it already escaped.
// Coordinates are longitude then latitude with no spaces, as in "-8.611,41.146"; the third value,
// 0, is added here.
QByteArray Placemark(const QByteArray& name, const QByteArray& coordinates)
{
    return "    <Placemark>\r\n"
           "      <name>" + name + "</name>\r\n"
           "      <description></description>\r\n"
           "      <Point>\r\n"
           "        <coordinates>" + coordinates + ",0</coordinates>\r\n"
           "      </Point>\r\n"
           "    </Placemark>\r\n";
}

// Leaves the folder open: placemarks follow, then FolderEnd. The name must already be escaped, as
// for Placemark.
QByteArray FolderStart(const QByteArray& name)
{
    return "  <Folder>\r\n    <name>" + name + "</name>\r\n";
}

const QByteArray FolderEnd = "  </Folder>\r\n";

// A stand-in for the converter. "d" gives decoded.kml as igo.kml; "e" keeps
// a copy of the KML it was handed (found ignoring case, as the tool does),
// prints two lines and exits with the code in encode_exit (0 without it).
const QByteArray FakeTool =
    "echo \"$1\" >> commands.txt\n"
    "case \"$1\" in\n"
    "d) cp decoded.kml igo.kml ;;\n"
    "e) cp \"$(ls | grep -i '^igo\\.kml$' | head -n 1)\" encoded.kml\n"
    "   echo 'encoding Unnamed...'\n"
    "   echo 'encoding Praias...'\n"
    "   [ -f encode_exit ] && exit \"$(cat encode_exit)\"\n"
    "   exit 0 ;;\n"
    "esac\n";

// The texts shown after the category entry's naming rule.
QStringList MessagesAfterEntry(const ScriptedDialogs& dialogs)
{
    QStringList messages = dialogs.Messages();
    // Only a leading naming rule is dropped. The same text anywhere later stays in the list and
    // makes a comparison fail, and a run without that message is returned whole.
    if (!messages.isEmpty() && messages.first() == QString::fromUtf8(Expected::NamingRuleMessage))
        messages.removeFirst();
    return messages;
}

}  // namespace

// Qt Test finds the tests as private slots. Where a slot has a twin ending in _data, the twin runs
// first to fill a table, and the test then runs once for each row, reading its columns with
// QFETCH. The column names and types in the two must match.
class ConversionTest : public WindowTest {
    Q_OBJECT

private slots:
    void newDatabaseFileIsTheHeaderThenTheCategories();
    void updateModeAppendsAfterTheDatabaseGroups();
    void csvLinesBecomePlacemarksInFileOrder_data();
    void csvLinesBecomePlacemarksInFileOrder();
    void aRefusedFileStopsTheRunBeforeAnythingIsWritten_data();
    void aRefusedFileStopsTheRunBeforeAnythingIsWritten();
    void skippedRecordsAreListedBeforeAnythingIsWrittenAndMayStopTheRun_data();
    void skippedRecordsAreListedBeforeAnythingIsWrittenAndMayStopTheRun();
    void convertDoesNothingWithoutCategories_data();
    void convertDoesNothingWithoutCategories();
    void aFailedEncodingIsNeverReportedAsSuccess_data();
    void aFailedEncodingIsNeverReportedAsSuccess();
    void theResultCountsWhatTheToolKept_data();
    void theResultCountsWhatTheToolKept();
    void theKmlFileIsWrittenUnderTheBusyPointer();
    void aCsvFileGoneAtConvertIsNamedAndNothingIsWritten();
    void cancellingTheEncoderSaysWhatHappened_data();
    void cancellingTheEncoderSaysWhatHappened();
};

void ConversionTest::newDatabaseFileIsTheHeaderThenTheCategories()
{
    WriteScript(work->File("fake"), FakeTool);
    WriteFileBytes("Praias.csv", "-8.611, 41.146, \"Ponto A\"\r\n");
    // Both flags are set from inside the review, the one moment that shows the order of steps: the
    // KML must already be on disk for the user to look at, and the converter must not have been
    // started yet.
    bool encoderRanBeforeOk = false;
    bool kmlWrittenBeforeReview = false;
    dialogs->onReview = [&](const ReviewData&) {
        // The script appends to commands.txt as its first act whatever its argument, so the file
        // exists as soon as the converter has run at all.
        encoderRanBeforeOk = FileExists("commands.txt");
        kmlWrittenBeforeReview = FileExists("iGO.kml");
    };
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    EnterAndConvert(*form, *dialogs, {"Praias"});

    // The space after each comma in the CSV is gone in the KML, while the digits are kept as they
    // were written.
    const QByteArray expected =
        Header + FolderStart("Praias") + Placemark("Ponto A", "-8.611,41.146") + FolderEnd + End;
    // Guards the expectation itself: 7 lines of Header, 2 of FolderStart, 7 of Placemark, 1 of
    // FolderEnd and 2 of End make 19.
    QCOMPARE(CrLfLines(expected).size(), 19);
    // The comparison uses the copy that the script made while it ran, because the file it was
    // handed is gone by now.
    QCOMPARE(ReadFileBytes("encoded.kml"), expected);
    // Once stored, the KML file written is removed: the database holds it all.
    QVERIFY(!FileExists("iGO.kml"));
    // A single "e" shows that without a database nothing is decoded, and that the encoder is
    // started once.
    QCOMPARE(ReadFileBytes("commands.txt"), QByteArray("e\n"));
    QVERIFY(!encoderRanBeforeOk);
    QVERIFY(kmlWrittenBeforeReview);
    QCOMPARE(dialogs->reviews.size(), 1);
    QCOMPARE(MessagesAfterEntry(*dialogs), (QStringList{Expected::SuccessWithContent(1, 1)}));
    const int waits = int(std::count_if(dialogs->shown.begin(), dialogs->shown.end(),
                                        [](const auto& shown) { return shown.kind == Kind::Wait; }));
    QCOMPARE(waits, 1);
    // The last entry shown is the success message, so the one before it must be the wait box:
    // nothing else may come between the encoder's end and the result.
    QCOMPARE(dialogs->shown[dialogs->shown.size() - 2].kind, Kind::Wait);
    QCOMPARE(dialogs->shown[dialogs->shown.size() - 2].caption, QString::fromUtf8("Conversão de Dados"));
    QCOMPARE(dialogs->toolOutput, (QStringList{"encoding Unnamed...", "encoding Praias..."}));
    QVERIFY(!form->isVisible());
}

void ConversionTest::updateModeAppendsAfterTheDatabaseGroups()
{
    WriteScript(work->File("fake"), FakeTool);
    // The decoded database up to, but not including, its closing tags. The same bytes serve as the
    // start of the expected result, which proves that the existing groups pass through untouched.
    const QByteArray cut = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                           "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"
                           "<Folder>\r\n"
                           "<name>iGO POI</name>\r\n" +
                           FolderStart("Praias") +
                           Placemark("Praia da Rocha", "-8.537100,37.117900") + FolderEnd;
    WriteFileBytes("decoded.kml", cut + End);
    // The presence of this file is what matters here. The script never reads it and answers "d"
    // with decoded.kml instead.
    WriteFileBytes("igo.db", "database");
    WriteFileBytes("Praias.csv", "-8.4, 37.1, \"Praia de S\xc3\xa3o Rafael\"\n");
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    QCOMPARE(form->UpdateMode, 1);
    EnterAndConvert(*form, *dialogs, {"Praias"});

    // A category named like a database group is a second folder: nothing is merged.
    const QByteArray expected = cut + FolderStart("Praias") +
                                Placemark("Praia de S\xc3\xa3o Rafael", "-8.4,37.1") + FolderEnd + End;
    // The old point keeps its six decimals and the new one its single decimal, so neither side is
    // reformatted.
    QCOMPARE(ReadFileBytes("encoded.kml"), expected);
    QVERIFY(!FileExists("igo.kml"));
    // Decoding has to come before encoding, since the new folders are added to what the decoder
    // gave.
    QCOMPARE(ReadFileBytes("commands.txt"), QByteArray("d\ne\n"));
    // Two folders of the same name count as two groups, with one point each. Only the last message
    // is compared here.
    QCOMPARE(MessagesAfterEntry(*dialogs).last(), Expected::SuccessWithContent(2, 2));
}

void ConversionTest::csvLinesBecomePlacemarksInFileOrder_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("folder");  // the category's folder, from its name to its end
    // One input mixes every layout that should be accepted, so a slip in one line also shows as a
    // shift in those after it. Two identical points both stay: duplicates are not removed. The
    // \x1a byte ends the data, so the record behind it must not appear in the folder.
    QTest::newRow("lines in file order")
        << "Praias"
        << QByteArray("\xef\xbb\xbf-8.611, 41.146, \"Ponto A\"\r\n"      // byte-order mark dropped
                      "\r\n"                                              // empty lines skipped
                      "-8.611, 41.146, \"Ponto A\", \"praia\"\r\n"        // further fields ignored
                      "-8.611, 41.146, \"Cafe, bar\"\n"                   // comma in the name
                      "-8.611,41.146,\"Ponto B\"\r\n"                     // compact layout
                      "\n"
                      " -9.5 ,  38.7 , \"\"\r"                            // spaces dropped, empty name
                      "\n"
                      "-7.9, 37.0, \"Fim\"\x1a" "-1, 1, \"after the end\"\r\n")
        << FolderStart("Praias") + Placemark("Ponto A", "-8.611,41.146") + Placemark("Ponto A", "-8.611,41.146") +
               Placemark("Cafe, bar", "-8.611,41.146") + Placemark("Ponto B", "-8.611,41.146") +
               Placemark("", "-9.5,38.7") + Placemark("Fim", "-7.9,37.0") + FolderEnd;
    // Escaping is applied to the raw text without looking for entities already in it: the "&amp;"
    // in the field becomes "&amp;amp;", so a reader of the KML gets back exactly what the CSV
    // held. The category name comes from the file name and needs the same treatment.
    QTest::newRow("markup in names and fields escaped")
        << "Bar & <Grill>" << QByteArray("1, 2, \"</name><x>&amp;\"\r\n")
        << FolderStart("Bar &amp; &lt;Grill&gt;") + Placemark("&lt;/name&gt;&lt;x&gt;&amp;amp;", "1,2") +
               FolderEnd;
}

void ConversionTest::csvLinesBecomePlacemarksInFileOrder()
{
    QFETCH(QString, category);
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, folder);
    WriteScript(work->File("fake"), FakeTool);
    WriteFileBytes(category + ".csv", csv);
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    EnterAndConvert(*form, *dialogs, {category});

    // Comparing the whole file, not just the folder, also catches stray text before or after it.
    QCOMPARE(ReadFileBytes("encoded.kml"), Header + folder + End);
    QCOMPARE(dialogs->reviews.size(), 1);
}

void ConversionTest::aRefusedFileStopsTheRunBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QByteArray>("csv");  // Vazio.csv; none: removed after the entry
    QTest::addColumn<QString>("refusal");
    // An empty but not null array: the file exists with zero bytes. The distinction matters
    // because a null array is what tells the test to delete the file.
    QTest::newRow("empty") << QByteArray("")
                           << QString::fromUtf8("O ficheiro \"Vazio.csv\" não tem nenhum ponto que se possa ler. "
                                                "Nada foi alterado.");
    QTest::newRow("unknown columns")
        << QByteArray("id;codigo;nome\r\n1;2;A\r\n")
        << QString::fromUtf8("O ficheiro \"Vazio.csv\" tem colunas que o Farovi não reconhece (\"id\", \"codigo\", "
                             "\"nome\"). Nada foi alterado.");
    // The columns are recognised here, but values such as -41234,5 cannot be degrees, so the
    // refusal is about the numbers and names the two columns they came from.
    QTest::newRow("not degrees")
        << QByteArray("nome;x;y\r\nA;-41234,5;165432,1\r\n")
        << QString::fromUtf8("O ficheiro \"Vazio.csv\" não tem coordenadas em graus (colunas \"x\" e \"y\"). "
                             "Nada foi alterado.");
    // A null csv asks for the file to be removed, and an empty refusal asks for only the start of
    // the message to be compared, leaving out the reason in parentheses.
    QTest::newRow("gone since the entry") << QByteArray() << QString();
}

// The files are read in the order entered; the first refused one stops the
// run with its message, before a line of KML is written or anything asked.
void ConversionTest::aRefusedFileStopsTheRunBeforeAnythingIsWritten()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, refusal);
    WriteScript(work->File("fake"), FakeTool);
    // A good file comes first, so the test also shows that categories already read are not written
    // out when a later one is refused.
    WriteFileBytes("Museus.csv", "-9.15, 38.74, \"Gulbenkian\"\r\n");
    WriteFileBytes("Vazio.csv", csv);
    WriteFileBytes("Sumido.csv", "x\r\n");
    // The answers are used in the order typed: first the number of categories, then that many
    // names.
    dialogs->Type("3");
    for (const char* name : {"Museus", "Vazio", "Sumido"})
        dialogs->Type(name);
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    // The removal must fall between the two clicks. Before the first, the entry's own check would
    // meet the missing file; after the second, the conversion would already have read it.
    if (csv.isNull())
        QFile::remove("Vazio.csv");
    QTest::mouseClick(form->Button1, Qt::LeftButton);

    const QStringList messages = MessagesAfterEntry(*dialogs);
    // Exactly one message: the run ends at Vazio.csv and says nothing about Sumido.csv after it.
    QCOMPARE(messages.size(), 1);
    if (refusal.isEmpty())
        QVERIFY2(messages.first().startsWith(QString::fromUtf8("Não foi possível ler o ficheiro \"Vazio.csv\" (")),
                 qPrintable(messages.first()));
    else
        QCOMPARE(messages.first(), refusal);
    QVERIFY(dialogs->GoOnOrStopTexts().isEmpty());
    QVERIFY(!form->isVisible());
    QVERIFY(!FileExists("iGO.kml"));
    QVERIFY(!FileExists("commands.txt"));
}

// A file gone between the entry and CONVERTER is named; nothing is written
// and the converter is not started.
void ConversionTest::aCsvFileGoneAtConvertIsNamedAndNothingIsWritten()
{
    WriteScript(work->File("fake"), FakeTool);
    WriteFileBytes("Museus.csv", "-9.15, 38.74, \"Gulbenkian\"\r\n");
    WriteFileBytes("Sumido.csv", "-1, 1, \"x\"\r\n");
    dialogs->Type("2");
    for (const char* name : {"Museus", "Sumido"})
        dialogs->Type(name);
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QFile::remove("Sumido.csv");
    QTest::mouseClick(form->Button1, Qt::LeftButton);

    QCOMPARE(MessagesAfterEntry(*dialogs),
             QStringList{QString::fromUtf8("Não foi possível ler o ficheiro \"Sumido.csv\" (não existe). Nada foi "
                                           "alterado.")});
    // The full listing proves more than looking for single files: no KML, no commands.txt and no
    // other leftover, only the good CSV and the script.
    QCOMPARE(DirectoryEntries(), (QStringList{"Museus.csv", "fake"}));
    QVERIFY(!form->isVisible());
}

void ConversionTest::skippedRecordsAreListedBeforeAnythingIsWrittenAndMayStopTheRun_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("Continuar") << true;
    QTest::newRow("Cancelar") << false;
}

// The box names each record by its file and first line, with its reason;
// the first ten, then how many more. Cancelar ends the program with no file
// written; Continuar writes the points that were read.
void ConversionTest::skippedRecordsAreListedBeforeAnythingIsWrittenAndMayStopTheRun()
{
    QFETCH(bool, goOn);
    WriteScript(work->File("fake"), FakeTool);
    WriteFileBytes("Praias.csv",
                   "-8.6, 41.1, \"A\"\r\n"
                   "sem virgulas\r\n"
                   "\r\n"
                   "-8.6, 41.1, \"sem aspas final\r\n"
                   "-8.6, 41.1, \"B\"\r\n");
    QByteArray bad = "nome;lat;lon\r\nBom;41,1;-8,6\r\n";
    for (int i = 0; i < 10; ++i)
        bad += i % 5 == 0 ? "Longe;141,1;-8,6\r\n" : "Sem;;-8,6\r\n";
    WriteFileBytes(QString::fromUtf8("Miradouros São.csv"), bad + "\"Multi\r\nlinha\";x;-8\r\nFim;41;-8");
    dialogs->AnswerContinue(goOn);
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    EnterAndConvert(*form, *dialogs, {"Praias", QString::fromUtf8("Miradouros São")});

    // 2 bad records in the first file, 10 from the loop and the multi-line one make 13.
    QStringList report{"Foram ignorados 13 registos sem o formato esperado:", "Praias.csv, linha 2: sem coordenadas",
                       "Praias.csv, linha 4: aspas por fechar"};
    for (int line = 3; line <= 10; ++line)
        report.append(QString::fromUtf8("Miradouros São.csv, linha %1: %2")
                          .arg(line)
                          .arg(line == 3 || line == 8 ? "fora dos limites" : "sem coordenadas"));
    report.append("e mais 3");
    QCOMPARE(dialogs->GoOnOrStopTexts(), QStringList{report.join('\n')});
    QCOMPARE(dialogs->unansweredContinues, 0);
    QVERIFY(!form->isVisible());
    if (!goOn) {
        // Stopping is the user's own choice, so no further message follows it.
        QCOMPARE(MessagesAfterEntry(*dialogs), QStringList());
        QVERIFY(!FileExists("iGO.kml"));
        QVERIFY(!FileExists("commands.txt"));
        return;
    }
    // Two groups and four points: A and B from the first file, Bom and Fim from the second.
    QCOMPARE(MessagesAfterEntry(*dialogs),
             (QStringList{Expected::SuccessWithContent(2, 4)}));
    QCOMPARE(dialogs->reviews.size(), 1);
    // Longitude is written first whatever the order of the columns, and decimal commas become
    // points: "41,1;-8,6" gives "-8.6,41.1".
    const QByteArray expected = Header + FolderStart("Praias") + Placemark("A", "-8.6,41.1") +
                                Placemark("B", "-8.6,41.1") + FolderEnd + FolderStart("Miradouros S\xc3\xa3o") +
                                Placemark("Bom", "-8.6,41.1") + Placemark("Fim", "-8,41") + FolderEnd + End;
    QCOMPARE(ReadFileBytes("encoded.kml"), expected);
}

void ConversionTest::convertDoesNothingWithoutCategories_data()
{
    QTest::addColumn<QStringList>("answers");  // empty: no entry at all
    // An empty list also means that the entry button is not pressed at all, which differs from the
    // last row, where the entry is opened and its count is left blank.
    QTest::newRow("no entry") << QStringList{};
    QTest::newRow("count 0") << QStringList{"0"};
    QTest::newRow("count 11") << QStringList{"11"};
    QTest::newRow("count left empty") << QStringList{""};
}

void ConversionTest::convertDoesNothingWithoutCategories()
{
    QFETCH(QStringList, answers);
    WriteScript(work->File("fake"), FakeTool);
    WriteFileBytes("Praias.csv", "-8.611, 41.146, \"Ponto A\"\r\n");
    for (const QString& answer : answers)
        dialogs->Type(answer);
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    if (!answers.isEmpty())
        QTest::mouseClick(form->Button3, Qt::LeftButton);
    // Taken after the entry, which may show dialogs of its own, so that the comparison below
    // covers the convert click alone.
    const int shownBefore = int(dialogs->shown.size());
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(int(dialogs->shown.size()), shownBefore);
    QCOMPARE(DirectoryEntries(), (QStringList{"Praias.csv", "fake"}));
    // Unlike a finished or stopped run, this one leaves the form open, so the user can still enter
    // categories.
    QVERIFY(form->isVisible());
}

void ConversionTest::aFailedEncodingIsNeverReportedAsSuccess_data()
{
    QTest::addColumn<bool>("toolFound");
    QTest::addColumn<bool>("killed");          // the encoder ends by SIGKILL, with no exit code
    QTest::addColumn<QByteArray>("exitCode");  // empty: the fake's own (0)
    QTest::addColumn<QString>("failure");
    const QString message = QString::fromUtf8(Expected::ConversionFailedMessage);
    // The failure text is followed by the last line the encoder printed, not by all of its output.
    QTest::newRow("encoder fails") << true << false << QByteArray("1") << message + "\nencoding Praias...";
    QTest::newRow("encoder killed") << true << true << QByteArray() << message + "\nencoding Praias...";
    QTest::newRow("no encoder") << false << false << QByteArray()
                                << QString::fromUtf8(Expected::ToolNotFoundMessage);
}

void ConversionTest::aFailedEncodingIsNeverReportedAsSuccess()
{
    QFETCH(bool, toolFound);
    QFETCH(bool, killed);
    QFETCH(QByteArray, exitCode);
    QFETCH(QString, failure);
    WriteScript(work->File("fake"), FakeTool);
    // Cuts the script just before the line that looks for encode_exit and lets the shell kill
    // itself there. Both lines are printed by then, so the message still ends with "encoding
    // Praias...". The text searched for, with its three leading spaces, must stay the same as in
    // FakeTool.
    if (killed)
        WriteScript(work->File("fake"), FakeTool.left(FakeTool.indexOf("   [ -f")) + "   kill -9 $$ ;;\nesac\n");
    // The script exits with the number held in this file; without the file it exits with 0.
    if (!exitCode.isEmpty())
        WriteFileBytes("encode_exit", exitCode);
    WriteFileBytes("Praias.csv", "-8.611, 41.146, \"Ponto A\"\r\n");
    form->SetToolProgram(toolFound ? work->File("fake") : QString("/nonexistent/lumtra"));
    QVERIFY(ShowAndActivate(*form));
    EnterAndConvert(*form, *dialogs, {"Praias"});
    QCOMPARE(MessagesAfterEntry(*dialogs),
             (QStringList{failure}));
    // Holds for the missing converter too: the KML is reviewed before the program is started, so
    // its absence shows only afterwards.
    QCOMPARE(dialogs->reviews.size(), 1);
    QVERIFY(!form->isVisible());
}

void ConversionTest::theResultCountsWhatTheToolKept_data()
{
    QTest::addColumn<QByteArray>("toolOutput");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("points");
    QTest::addColumn<QStringList>("cut");  // the lines under the count
    // The baseline for all rows: Antigos, Praias and the escaped name make 3 groups, and Rocha,
    // Ponto A, Ponto B and Sol make 4 points. Vazio has no placemark and is left out.
    QTest::newRow("nothing skipped") << QByteArray("encoding Praias...\n") << 3 << 4 << QStringList();
    // Praias still keeps Ponto A, so only the points go down.
    QTest::newRow("one point skipped")
        << QByteArray("Skipping placemark \"Ponto B\" in folder \"Praias\": no point coordinates\n") << 3 << 3
        << QStringList();
    // Its name in the KML is escaped; the tool prints it as it is.
    QTest::newRow("a whole group skipped")
        << QByteArray("Skipping placemark \"Sol\" in folder \"Bar & <Sol>\": no point coordinates\n") << 2 << 3
        << QStringList();
    // Rocha was the only point of Antigos, so both numbers go down by one.
    QTest::newRow("a group of the database skipped")
        << QByteArray("Skipping placemark \"Rocha\" in folder \"Antigos\": no point coordinates\n") << 2 << 3
        << QStringList();
    QTest::newRow("one name cut")
        << QByteArray("Placemark name cut to 254 UTF-16 units: \"Ponto A\" in folder \"Praias\"\n") << 3 << 4
        << QStringList{"1 nome foi cortado a 254 caracteres"};
    // Folder and placemark names share one count, here 1 + 2 = 3, while descriptions have a line
    // of their own. Singular and plural are worded differently, and shortening a text leaves the
    // groups and points as they were.
    QTest::newRow("names of folders and placemarks and a description cut")
        << QByteArray("Folder name cut to 254 UTF-16 units: \"Praias\"\n"
                      "Placemark name cut to 254 UTF-16 units: \"Ponto A\" in folder \"Praias\"\n"
                      "Placemark name cut to 254 UTF-16 units: \"Sol\" in folder \"Bar & <Sol>\"\n"
                      "Description cut to 254 UTF-16 units: placemark \"Sol\" in folder \"Bar & <Sol>\"\n")
        << 3 << 4
        << QStringList{"3 nomes foram cortados a 254 caracteres",
                       QString::fromUtf8("1 descrição foi cortada a 254 caracteres")};
}

// The line under the success message counts the groups and points of the
// file handed to the tool (the database's part included), less what the
// tool said it skipped; a folder without placemarks makes no group. The
// texts that the tool stored shortened are counted under it.
void ConversionTest::theResultCountsWhatTheToolKept()
{
    QFETCH(QByteArray, toolOutput);
    QFETCH(int, groups);
    QFETCH(int, points);
    QFETCH(QStringList, cut);
    WriteFileBytes("skipped.txt", toolOutput);
    // This script replaces FakeTool because the encoder's output has to differ from row to row. It
    // prints skipped.txt and exits with 0, so every row is a successful run.
    WriteScript(work->File("fake"), "case \"$1\" in\n"
                                   "d) cp decoded.kml igo.kml ;;\n"
                                   "e) cat skipped.txt ;;\n"
                                   "esac\n");
    WriteFileBytes("decoded.kml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"
                                  "<Folder>\r\n<name>iGO POI</name>\r\n" +
                                      FolderStart("Antigos") + Placemark("Rocha", "-8.5,37.1") + FolderEnd +
                                      FolderStart("Vazio") + FolderEnd + End);
    WriteFileBytes("igo.db", "database");
    WriteFileBytes("Praias.csv", "-8.6, 41.1, \"Ponto A\"\r\n-8.6, 41.2, \"Ponto B\"\r\n");
    WriteFileBytes("Bar & <Sol>.csv", "-8.6, 41.3, \"Sol\"\r\n");
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    EnterAndConvert(*form, *dialogs, {"Praias", "Bar & <Sol>"});
    QCOMPARE(MessagesAfterEntry(*dialogs).last(),
             (QStringList{Expected::SuccessWithContent(groups, points)} + cut).join('\n'));
}

// While the categories are written the pointer is busy, and it is the
// normal one again for the messages that follow. The CSV file is a pipe, so
// that the pointer can be looked at while the front end is reading it.
void ConversionTest::theKmlFileIsWrittenUnderTheBusyPointer()
{
#ifdef _WIN32
    QSKIP("needs a named pipe");
#else
    WriteScript(work->File("fake"), FakeTool);
    // A pipe blocks its reader until data comes, which holds the front end in the middle of its
    // reading for as long as the test needs.
    QCOMPARE(::mkfifo("Praias.csv", 0600), 0);
    QList<bool> busyAtMessages;
    dialogs->onMessage = [&](const QString&) { busyAtMessages.append(QGuiApplication::overrideCursor() != nullptr); };
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    dialogs->Type("1");
    dialogs->Type("Praias");
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    // The entry has accepted the pipe by its name; had it opened the file, it would have waited
    // here with no writer on the other side.
    QVERIFY(form->isVisible());
    // -1 means that the writer never got as far as looking, and -2 that no override pointer was
    // set. Neither is the value of a cursor shape, so a failed comparison tells the two apart.
    std::atomic<int> shapeWhileWriting{-1};
    // Opening the pipe for writing waits for the front end to open it for
    // reading, which only CONVERTER does after the entry's check.
    std::thread writer([&] {
        // Runs on a second thread because the click below does not return until the conversion has
        // read the pipe to its end.
        const int pipe = ::open("Praias.csv", O_WRONLY);
        if (pipe < 0)
            return;
        // Looked at before anything is written: the reader is still waiting for its first byte, so
        // the pointer cannot change in the meantime.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        shapeWhileWriting = cursor != nullptr ? int(cursor->shape()) : -2;
        // The size passed on leaves out the terminating zero. Closing the pipe afterwards gives
        // the reader its end of file.
        const char line[] = "-8.611, 41.146, \"Ponto A\"\r\n";
        (void)!::write(pipe, line, sizeof line - 1);
        ::close(pipe);
    });
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // The thread uses local variables by reference and must be joined before they go. No checking
    // macro may stand between its start and this line: a failed check returns from the function,
    // and destroying a thread that was not joined ends the program.
    writer.join();
    QCOMPARE(shapeWhileWriting.load(), int(Qt::WaitCursor));
    // Without this, the check below would also pass when no message had been seen at all.
    QVERIFY(!busyAtMessages.isEmpty());
    QVERIFY(!busyAtMessages.contains(true));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QCOMPARE(MessagesAfterEntry(*dialogs).last(), Expected::SuccessWithContent(1, 1));
#endif
}

void ConversionTest::cancellingTheEncoderSaysWhatHappened_data()
{
    QTest::addColumn<QByteArray>("encoder");
    QTest::addColumn<bool>("cancelled");
    // With exec the sleep takes the place of the shell, so a signal sent to the converter's
    // process reaches the sleep itself and leaves no child running behind it.
    QTest::newRow("ends when asked") << QByteArray("echo 'encoding Praias...'\nexec sleep 600\n") << true;
    // It finishes its work (and so changes the database) before it ends:
    // that is a success, not a cancel.
    QTest::newRow("finishes first") << QByteArray("trap '' TERM\necho 'encoding Praias...'\nsleep 1\nexit 0\n")
                                    << false;
}

void ConversionTest::cancellingTheEncoderSaysWhatHappened()
{
    QFETCH(QByteArray, encoder);
    QFETCH(bool, cancelled);
    WriteScript(work->File("fake"), encoder);
    WriteFileBytes("Praias.csv", "-8.611, 41.146, \"Ponto A\"\r\n");
    // Must be set before the conversion starts, as the cancel happens while the encoder is
    // running.
    dialogs->cancelTools = true;
    form->SetToolProgram(work->File("fake"));
    QVERIFY(ShowAndActivate(*form));
    EnterAndConvert(*form, *dialogs, {"Praias"});
    // A cancel that came too late says so under the success.
    const QString tooLate = QString::fromUtf8(
        "\nO cancelamento chegou tarde: a conversão já tinha terminado e os pontos foram gravados.");
    // The outcome follows how the encoder ended, not the fact that a cancel was asked for: a
    // normal end after the request is still reported with its counts.
    QCOMPARE(MessagesAfterEntry(*dialogs),
             (QStringList{cancelled ? QString::fromUtf8(Expected::CancelledMessage)
                                    : Expected::SuccessWithContent(1, 1) + tooLate}));
    QCOMPARE(dialogs->reviews.size(), 1);
    QVERIFY(!form->isVisible());
}

// The class with Q_OBJECT is declared in a source file and not in a header, so the code that moc
// generates for it has to be included here, below the declaration.
QTEST_MAIN(ConversionTest)
#include "conversion_test.moc"
