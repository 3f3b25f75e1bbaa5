/*
 * Writes CSV files into the working directory, takes the main window through whole runs, and
 * decodes the resulting igo.db to compare its groups, names and coordinates with what the files
 * held. Most tests call RunFarovi, with answers scripted in ScriptedDialogs; two click the real
 * buttons while a ModalAnswerer works through a queue of handlers. Window, tool and helpers share
 * the current directory and use relative names, so a test must leave that directory as the current
 * one. Answers have to be queued before the step that opens their dialogs, and a second run within
 * a test starts with OpenNewWindow.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "database_groups.h"
#include "review_data.h"
#include "form1.h"
#include "form_start.h"
#include "modal_answerer.h"
#include "scripted_dialogs.h"
#include "window_test.h"
#include "work_dir.h"

// The front end with the real converter, from start-up to the database, as
// a user goes through it.

namespace {

// Longitude comes before latitude, as in the CSV lines and the KML coordinates. The brace
// initialisers below rely on this member order, so swapping the two would compile and silently
// exchange the values.
struct Point {
    QString name;
    double longitude;
    double latitude;
};

// The order of the points counts: CompareGroups goes through two groups index by index.
struct Group {
    QString name;
    QList<Point> points;
};

// Expected values as well as input. They have at most four decimals, which is what CsvOf writes,
// so nothing is rounded away before the converter reads them.
const QList<Point> Praias{{QString::fromUtf8("Praia da Falésia"), -8.2897, 37.0878},
                          {QString::fromUtf8("Praia da Nazaré"), -9.0710, 39.6020}};
// The second name holds a comma, so it arrives whole only if the quotes around a CSV field are
// respected.
const QList<Point> Miradouros{{QString::fromUtf8("Miradouro de São Pedro de Alcântara"), -9.1440, 38.7155},
                              {QString::fromUtf8("Torre, Serra da Estrela"), -7.6118, 40.3220},
                              {QString::fromUtf8("Miradouro da Vitória"), -8.6146, 41.1436}};
const QList<Point> Museus{{QString::fromUtf8("Museu do Côa"), -7.1119, 41.0823}};

// One line per point, for example -8.2897, 37.0878, "Praia da Falésia" and CR LF. Quotes inside a
// name are not doubled, so a caller whose name holds some has to replace them in the result.
QByteArray CsvOf(const QList<Point>& points)
{
    QByteArray csv;
    for (const Point& point : points) {
        csv += QByteArray::number(point.longitude, 'f', 4) + ", " +
               QByteArray::number(point.latitude, 'f', 4) + ", \"" + point.name.toUtf8() + "\"\r\n";
    }
    return csv;
}

// Decodes the database of the working directory with the real tool and reads
// its groups back from the KML it writes.
QList<Group> ReadBackDatabase(bool* decoded)
{
    QProcess tool;
    // The argument d asks the tool to decode. *decoded becomes true only if the tool ends within
    // 30 seconds, without a crash and with exit code 0; the KML is looked for in either case.
    tool.start(ToolPath(), {"d"});
    *decoded = tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit &&
               tool.exitCode() == 0;
    QList<Group> groups;
    // Relative to ".", which works also where the directory's name has no text form.
    QFile kml(QDir(QStringLiteral(".")).entryList({"igo.kml"}, QDir::Files).value(0, "igo.kml"));
    // QDir matches the name without regard to case, so a file spelt iGO.kml is found too. With no
    // file to open, the result is an empty list, which fails a comparison with expected groups.
    if (!kml.open(QIODevice::ReadOnly))
        return groups;
    const QByteArray content = kml.readAll();
    // The next Farovi would find this decode and set it aside as the user's.
    kml.remove();
    // The indentation tells the levels apart: four spaces before <name> mean a group, six a point,
    // and eight before <coordinates> the position of the latest point. The checks for empty lists
    // keep last() from being called on a list without elements.
    for (const QByteArray& line : CrLfLines(content)) {
        if (line.startsWith("    <name>"))
            groups.append({TextBetween(line, "<name>", "</name>"), {}});
        else if (line.startsWith("      <name>") && !groups.isEmpty())
            groups.last().points.append({TextBetween(line, "<name>", "</name>"), 0, 0});
        else if (line.startsWith("        <coordinates>") && !groups.isEmpty() &&
                 !groups.last().points.isEmpty()) {
            // Takes the text between the first '>' and the next '<' and splits it at the commas:
            // "-8.2897,37.0878" gives -8.2897 as longitude and 37.0878 as latitude. A number that
            // is absent reads as 0, through value().
            const QList<QByteArray> numbers =
                line.mid(line.indexOf('>') + 1).split('<').first().split(',');
            groups.last().points.last().longitude = numbers.value(0).toDouble();
            groups.last().points.last().latitude = numbers.value(1).toDouble();
        }
    }
    return groups;
}

// The groups as the database holds them, or the first difference.
QString CompareGroups(const QList<Group>& actual, const QList<Group>& expected)
{
    // The sizes are compared first, here and for the points, because the loops index both lists
    // with the same counter.
    if (actual.size() != expected.size())
        return QString("%1 groups, expected %2").arg(actual.size()).arg(expected.size());
    for (int g = 0; g < actual.size(); ++g) {
        const Group& a = actual[g];
        const Group& e = expected[g];
        if (a.name != e.name)
            return QString("group %1 is '%2', expected '%3'").arg(g).arg(a.name, e.name);
        if (a.points.size() != e.points.size())
            return QString("group %1 has %2 points, expected %3")
                .arg(a.name)
                .arg(a.points.size())
                .arg(e.points.size());
        for (int p = 0; p < a.points.size(); ++p) {
            // A float near 41 has steps of about 0.000004, well inside the tolerance of 0.00002.
            // An error of one in the fourth decimal, 0.0001, is still reported.
            const Point& ap = a.points[p];
            const Point& ep = e.points[p];
            // Coordinates pass through single precision on their way in.
            if (ap.name != ep.name || qAbs(ap.longitude - ep.longitude) > 2e-5 ||
                qAbs(ap.latitude - ep.latitude) > 2e-5)
                return QString("point '%1' (%2, %3), expected '%4' (%5, %6)")
                    .arg(ap.name)
                    .arg(ap.longitude)
                    .arg(ap.latitude)
                    .arg(ep.name)
                    .arg(ep.longitude)
                    .arg(ep.latitude);
        }
    }
    // An empty string means that both lists agree; COMPARE_GROUPS relies on it.
    return QString();
}

// A macro, so that a failure is reported at the test's own line and leaves the test function. Each
// argument is evaluated once, which matters because ReadBackDatabase starts a process and deletes
// the KML. Expected lists need parentheses around them, since the preprocessor would split them at
// their commas.
#define COMPARE_GROUPS(actual, expected)                              \
    do {                                                              \
        const QString difference = CompareGroups(actual, expected);   \
        QVERIFY2(difference.isEmpty(), qPrintable(difference));       \
    } while (false)

// One run of the program: start-up, the categories named, CONVERTER.
void RunFarovi(TForm1& form, ScriptedDialogs& dialogs, const QStringList& categories)
{
    // QVERIFY returns from the function it stands in, here this helper; the calling test then
    // carries on with its next line.
    QVERIFY(ShowAndActivate(form));
    QVERIFY(form.isVisible());
    EnterAndConvert(form, dialogs, categories);
    // The window closes by itself at the end of a run, whether the conversion succeeded, failed or
    // was cancelled in the review. Tests of all three outcomes come through here.
    QVERIFY(!form.isVisible());
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Every file of the working directory with its bytes.
QMap<QString, QByteArray> FolderContent()
{
    // QMap keeps its keys sorted, so two snapshots compare equal by names and bytes, whatever
    // order the directory lists its entries in.
    QMap<QString, QByteArray> content;
    for (const QString& name : DirectoryEntries())
        content.insert(name, ReadFileBytes(name));
    return content;
}

// Reduces what the review showed to names and coordinates, so that COMPARE_GROUPS can set it
// against the decoded database.
QList<Point> PointsOf(const CategoryPoints& read)
{
    QList<Point> points;
    for (const CsvPoint& point : read.points)
        points.append({point.name, point.longitude, point.latitude});
    return points;
}

}  // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot ending in _data is not a
// test itself: it supplies the rows for the slot of the same name.
class FlowTest : public WindowTest {
    Q_OBJECT

public:
    // Selects the built converter; Form1Test leaves this choice to the default of WindowTest.
    FlowTest() : WindowTest(Tool::Built) {}

private slots:
    void newDatabaseThenUpdateKeepsEveryGroup();
    void theShippedSamplesConvert();
    void markupInNamesReachesTheDatabaseIntact();
    void aFailedEncodingLeavesTheDatabaseUnchanged();
    void anUnreadableDatabaseEndsTheProgramUntouched();
    void aWholeRunThroughTheRealDialogs();
    void spreadsheetFilesReachTheDatabaseThroughTheRealDialogs_data();
    void spreadsheetFilesReachTheDatabaseThroughTheRealDialogs();
    void aFolderWhoseNameIsNotTextConverts();
    void voltarLeavesTheFolderAsItWas_data();
    void voltarLeavesTheFolderAsItWas();
    void voltarAfterASimLeavesTheDatabaseAsItWas();
    void theReviewCountsASimAndGravarStoresWhatItShowed();
};

// The first run stores two groups with 2 + 3 points, the second adds Museus with one, hence 2, 5
// and then 3, 6. Museus.csv already lies in the folder during the first run and must not get in,
// as it was not named.
void FlowTest::newDatabaseThenUpdateKeepsEveryGroup()
{
    WriteFileBytes("Praias.csv", CsvOf(Praias));
    WriteFileBytes("Miradouros.csv", CsvOf(Miradouros));
    WriteFileBytes("Museus.csv", CsvOf(Museus));

    RunFarovi(*form, *dialogs, {"Praias", "Miradouros"});
    QCOMPARE(dialogs->Messages(), (QStringList{Text(Expected::NamingRuleMessage),
                                            Expected::SuccessWithContent(2, 5)}));
    QCOMPARE(dialogs->reviews.size(), 1);
    // The KML file written is gone: the database holds it all.
    QCOMPARE(DirectoryEntries(), (QStringList{"Miradouros.csv", "Museus.csv", "Praias.csv", "igo.db"}));
    bool decoded = false;
    COMPARE_GROUPS(ReadBackDatabase(&decoded), (QList<Group>{{"Praias", Praias}, {"Miradouros", Miradouros}}));
    QVERIFY(decoded);

    // The exact message list and the single review checked below belong to the second run alone,
    // so this call has to start a fresh record of dialogs as well as a new window.
    OpenNewWindow();
    RunFarovi(*form, *dialogs, {"Museus"});
    QCOMPARE(dialogs->Messages(), (QStringList{Text(Expected::UpdatingMessage),
                                             Text(Expected::UpdateModeMessage),
                                             Text(Expected::NamingRuleMessage),
                                             Expected::SuccessWithContent(3, 6)}));
    QCOMPARE(dialogs->reviews.size(), 1);
    // Old groups keep their places and the new one goes to the end.
    COMPARE_GROUPS(ReadBackDatabase(&decoded),
                   (QList<Group>{{"Praias", Praias}, {"Miradouros", Miradouros}, {"Museus", Museus}}));
    QVERIFY(decoded);
    QVERIFY(!FileExists("lixo.kml"));
    QVERIFY(!FileExists("igo.kml"));
}

// Expects one point for each line of a sample, so a sample with a heading line, a skipped record
// or a shortened name would fail here. The categories are typed in file name order, and the groups
// must come back in that order.
void FlowTest::theShippedSamplesConvert()
{
    QStringList categories;
    QList<int> lineCounts;
    for (const QFileInfo& sample : QDir(FAROVI_SAMPLES).entryInfoList({"*.csv"}, QDir::Files, QDir::Name)) {
        QVERIFY(QFile::copy(sample.filePath(), sample.fileName()));
        // The category is the file name without its last extension; a.b.csv gives a.b.
        categories.append(sample.completeBaseName());
        lineCounts.append(int(CrLfLines(ReadFileBytes(sample.fileName())).size()));
    }
    // Without this, a wrong or empty samples folder would leave nothing to check.
    QVERIFY(categories.size() >= 2);
    RunFarovi(*form, *dialogs, categories);
    int points = 0;
    for (const int count : lineCounts)
        points += count;
    QCOMPARE(dialogs->Messages().last(), Expected::SuccessWithContent(int(categories.size()), points));
    bool decoded = false;
    const QList<Group> groups = ReadBackDatabase(&decoded);
    QVERIFY(decoded);
    QCOMPARE(groups.size(), categories.size());
    for (int i = 0; i < groups.size(); ++i) {
        QCOMPARE(groups[i].name, categories[i]);
        QCOMPARE(int(groups[i].points.size()), lineCounts[i]);
    }
}

// Both the group name, taken from the file name, and the point name hold characters that have a
// meaning in XML. They must survive the way into the KML, into the database and back.
void FlowTest::markupInNamesReachesTheDatabaseIntact()
{
#ifdef _WIN32
    QSKIP("a Windows file name cannot hold < or >");
#endif
    const QList<Point> points{{QString::fromUtf8("Café & <Mar> \"Sol\""), -8.6, 41.1}};
    // CsvOf leaves inner quotes undoubled, so "Sol" becomes 'Sol' before the line is written. The
    // quotes around the whole field stay, and the expected name below has the single quotes too.
    WriteFileBytes("Bar & <Sol>.csv", CsvOf(points).replace("\"Sol\"", "'Sol'"));
    RunFarovi(*form, *dialogs, {"Bar & <Sol>"});
    QCOMPARE(dialogs->Messages().last(), Expected::SuccessWithContent(1, 1));
    bool decoded = false;
    COMPARE_GROUPS(ReadBackDatabase(&decoded),
                   (QList<Group>{{"Bar & <Sol>", {{QString::fromUtf8("Café & <Mar> 'Sol'"), -8.6, 41.1}}}}));
}

// The first run makes a good database, the second fails while encoding, and the database must keep
// its bytes. The length 39 for Erros.csv is given because a C string would end at the NUL: the
// first line has 19 bytes, the second 20, each with its CR LF.
void FlowTest::aFailedEncodingLeavesTheDatabaseUnchanged()
{
    WriteFileBytes("Praias.csv", CsvOf(Praias));
    // A NUL byte passes the CSV split but no XML parser.
    WriteFileBytes("Erros.csv", QByteArray("-8.6, 41.1, \"Bom\"\r\n-8.6, 41.1, \"M\0au\"\r\n", 39));
    RunFarovi(*form, *dialogs, {"Praias"});
    QCOMPARE(dialogs->Messages().last(), Expected::SuccessWithContent(1, 2));
    const QByteArray database = ReadFileBytes("igo.db");
    // Two empty results would also compare equal at the end, so the first one must hold something.
    QVERIFY(!database.isEmpty());

    OpenNewWindow();
    RunFarovi(*form, *dialogs, {"Erros"});
    const QStringList messages = dialogs->Messages();
    QVERIFY(!messages.last().startsWith(Text(Expected::SuccessMessage)));
    // The failure message has two lines: the fixed text, then the reason, which must be the last
    // output the tool gave.
    const QStringList failure = messages.last().split('\n');
    QCOMPARE(failure.size(), 2);
    QCOMPARE(failure[0], Text(Expected::ConversionFailedMessage));
    QVERIFY(!failure[1].trimmed().isEmpty());
    QCOMPARE(failure[1], dialogs->toolOutput.last());
    QCOMPARE(ReadFileBytes("igo.db"), database);
}

// Start-up alone is enough here: the decode fails, the window closes, and no category is asked
// for. An igo.kml that was there before the start must also keep its bytes.
void FlowTest::anUnreadableDatabaseEndsTheProgramUntouched()
{
    // 20 characters repeated 200 times give 4000 bytes that do not begin with the SQLite header,
    // so SQLite itself reports code 26, "file is not a database".
    const QByteArray garbage = QByteArray("this is no database ").repeated(200);
    WriteFileBytes("igo.db", garbage);
    WriteFileBytes("igo.kml", "<kml>\r\n<Folder>\r\n</Folder>\r\n</kml>\r\n");
    QVERIFY(ShowAndActivate(*form));
    QVERIFY(!form->isVisible());
    // The tool's reason under the message.
    QCOMPARE(dialogs->Messages(), (QStringList{Text(Expected::UpdatingMessage),
                                              Text(Expected::DecodeFailedMessage) +
                                                  "\nDatabase error: file is not a database (code 26)"}));
    QCOMPARE(ReadFileBytes("igo.db"), garbage);
    QCOMPARE(ReadFileBytes("igo.kml"), QByteArray("<kml>\r\n<Folder>\r\n</Folder>\r\n</kml>\r\n"));
}

// The same path as a scripted run, with the program's own dialogs on the screen and their window
// titles checked.
void FlowTest::aWholeRunThroughTheRealDialogs()
{
    WriteFileBytes("Praias.csv", CsvOf(Praias));
    OpenWindowOnRealDialogs();
    QVERIFY(ShowAndActivate(*form));

    ModalAnswerer answerer;
    QString rule, written, result;
    // Queued before the click, because mouseClick does not return until the dialogs it opens have
    // closed. The order is that of the dialogs: number of categories, naming rule, name.
    answerer.Then(TypeAndEnter("1"));
    answerer.Then(PressOk(&rule));
    answerer.Then(TypeAndEnter("Praias"));
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    // Zero means that the expected dialogs all came; one that failed to appear would leave its
    // handler in the queue.
    QCOMPARE(answerer.Pending(), 0);
    QVERIFY(form->isVisible());
    answerer.Then(PressReviewButton(true, &written));
    answerer.Then(PressOk(&result));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(answerer.Pending(), 0);

    QCOMPARE(answerer.titles, (QStringList{"Categorias de POIs", "Farovi", "Entrada de Categorias:",
                                           "Farovi", "Farovi"}));
    QCOMPARE(rule, Text(Expected::NamingRuleMessage));
    QCOMPARE(written, Text(Expected::ReviewHeading));
    QCOMPARE(result, Expected::SuccessWithContent(1, 2));
    QVERIFY(!form->isVisible());
    bool decoded = false;
    COMPARE_GROUPS(ReadBackDatabase(&decoded), (QList<Group>{{"Praias", Praias}}));
}

void FlowTest::spreadsheetFilesReachTheDatabaseThroughTheRealDialogs_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("Enter: Continuar") << true;
    QTest::newRow("Esc: Cancelar") << false;
}

// An Excel file of a Portuguese Windows (semicolons, decimal commas,
// Windows-1252) with a record that gives no point, and an Excel "Texto
// Unicode" file (UTF-16, tabs) with a name longer than the database holds.
// The skipped record is shown before anything is written; Enter goes on and
// the characters reach the database as the files meant them, Esc ends the
// program with no file written.
void FlowTest::spreadsheetFilesReachTheDatabaseThroughTheRealDialogs()
{
    // The headings put latitude before longitude, the reverse of CsvOf, so the columns have to be
    // found by name. In Windows-1252 the bytes 80, 96, 93 and 94 are the euro sign, the en dash
    // and the curly quotes. The third line has "sem" as its latitude and gives no point.
    QFETCH(bool, goOn);
    WriteFileBytes("Postos.csv", "Nome;Latitude;Longitude;Morada\r\n"
                                 "Posto \x80 \x96 \x93Sol\x94;41,1496;-8,6109;Rua A\r\n"
                                 "Bomba;sem;-8,6;\r\n"
                                 "\"Caf\xe9 \"\"O Pescador\"\"\";39,2114;-9,3;\r\n");
    const QString longName(300, QLatin1Char('A'));
    // FF FE is the byte order mark of little-endian UTF-16, so the text after it has to be in that
    // order. Here longitude comes before latitude.
    WriteFileBytes("Longos.csv", QByteArray("\xFF\xFE") +
                                     Utf16("Nome\tLongitude\tLatitude\r\n" + longName + "\t-7,5\t40,1\r\n", false));
    OpenWindowOnRealDialogs();
    QVERIFY(ShowAndActivate(*form));

    ModalAnswerer answerer;
    answerer.Then(TypeAndEnter("2"));
    answerer.Then(PressOk());
    answerer.Then(TypeAndEnter("Postos"));
    answerer.Then(TypeAndEnter("Longos"));
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QCOMPARE(answerer.Pending(), 0);
    QString skipped, written, result;
    QStringList buttons;
    // Esc ends the run at this box, so no further handlers are queued for it; they would stay
    // pending and fail the check after the click.
    answerer.Then(PressKey(goOn ? Qt::Key_Return : Qt::Key_Escape, &skipped, &buttons));
    if (goOn) {
        answerer.Then(PressReviewButton(true, &written));
        answerer.Then(PressOk(&result));
    }
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(answerer.Pending(), 0);
    QVERIFY(!form->isVisible());

    QCOMPARE(skipped, Text("Foi ignorado 1 registo sem o formato esperado:\nPostos.csv, linha 3: não é um número"));
    QCOMPARE(buttons.size(), 2);
    QVERIFY(buttons.contains("Continuar"));
    QVERIFY(buttons.contains("Cancelar"));
    if (!goOn) {
        // Four dialogs for entering the categories plus the box about the skipped record. With
        // Enter, the review and the result bring it to seven.
        QCOMPARE(answerer.titles.size(), 5);
        QVERIFY(!FileExists("iGO.kml"));
        QVERIFY(!FileExists("igo.db"));
        return;
    }
    QCOMPARE(answerer.titles.size(), 7);
    QCOMPARE(written, Text(Expected::ReviewHeading));
    // Three points are stored: two from Postos and one from Longos, whose name of 300 characters
    // is cut to 254.
    QCOMPARE(result, Expected::SuccessWithContent(2, 3) + "\n1 nome foi cortado a 254 caracteres");
    bool decoded = false;
    COMPARE_GROUPS(ReadBackDatabase(&decoded),
                   (QList<Group>{{"Postos",
                                  {{Text("Posto € – “Sol”"), -8.6109, 41.1496},
                                   {Text("Café \"O Pescador\""), -9.3, 39.2114}}},
                                 {"Longos", {{longName.left(254), -7.5, 40.1}}}}));
    QVERIFY(decoded);
}

// A folder unpacked from another system, its name in Latin-1 (no UTF-8):
// the tool runs there all the same, and the database is made there.
void FlowTest::aFolderWhoseNameIsNotTextConverts()
{
#ifdef _WIN32
    QSKIP("file names are text on Windows");
#else
    const QByteArray folder = "POIs de Bel\xe9m";
    // Made and entered with the system calls, which take raw bytes: E9 followed by m is not valid
    // UTF-8, so a QString could not carry the name faithfully.
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    QCOMPARE(::chdir(folder.constData()), 0);
    WriteFileBytes("Praias.csv", CsvOf(Praias));
    RunFarovi(*form, *dialogs, {"Praias"});
    bool decoded = false;
    const QList<Group> groups = ReadBackDatabase(&decoded);
    const QStringList messages = dialogs->Messages();
    const QString expected = Expected::SuccessWithContent(1, 2);
    // Results are collected first and checked after the clean-up, since a failed check returns at
    // once and would leave the process inside this folder. rmdir needs an empty directory, so both
    // spellings of the KML are tried; unlink on a name that does not exist just fails.
    for (const char* name : {"Praias.csv", "igo.db", "igo.kml", "iGO.kml"})
        ::unlink(name);
    QCOMPARE(::chdir(".."), 0);
    ::rmdir(folder.constData());
    QCOMPARE(messages.last(), expected);
    QVERIFY(decoded);
    COMPARE_GROUPS(groups, (QList<Group>{{"Praias", Praias}}));
#endif
}

void FlowTest::voltarLeavesTheFolderAsItWas_data()
{
    QTest::addColumn<bool>("update");
    QTest::newRow("new database") << false;
    QTest::newRow("update") << true;
}

// "Voltar" in the review: the converter never runs, the program ends saying
// nothing changed, and the folder holds what it held before Farovi started.
void FlowTest::voltarLeavesTheFolderAsItWas()
{
    QFETCH(bool, update);
    WriteFileBytes("Praias.csv", CsvOf(Praias));
    WriteFileBytes("Museus.csv", CsvOf(Museus));
    // For the update row a complete run first makes igo.db, so the second start-up has a database
    // to decode.
    if (update) {
        RunFarovi(*form, *dialogs, {"Praias"});
        OpenNewWindow();
    }
    // As the user left it: the start-up's decode and cut are this run's own
    // files, which go when it ends.
    const QMap<QString, QByteArray> before = FolderContent();
    QVERIFY(ShowAndActivate(*form));
    dialogs->AnswerReview(false);
    EnterAndConvert(*form, *dialogs, {"Museus"});
    QVERIFY(!form->isVisible());
    QCOMPARE(dialogs->reviews.size(), 1);
    QCOMPARE(dialogs->Messages().last(), Text(Expected::CancelledMessage));
    QCOMPARE(FolderContent(), before);
    // The waits stand for runs of the tool. An encoding would add one, giving 1 instead of 0 for a
    // new database and 2 instead of 1 for an update.
    const int waits = int(std::count_if(dialogs->shown.begin(), dialogs->shown.end(), [](const auto& shown) {
        return shown.kind == ScriptedDialogs::Kind::Wait;
    }));
    QCOMPARE(waits, update ? 1 : 0);  // the decode at start-up only
}

void FlowTest::voltarAfterASimLeavesTheDatabaseAsItWas()
{
    WriteFileBytes("Praias.csv", CsvOf(Praias));
    RunFarovi(*form, *dialogs, {"Praias"});
    const QByteArray database = ReadFileBytes("igo.db");
    OpenNewWindow();
    // The same category name with other points: the name is already in the database, so the
    // program asks before replacing it. The "Sim" given there must have no effect once the review
    // is refused.
    WriteFileBytes("Praias.csv", CsvOf(Museus));
    dialogs->AnswerYesNo(true);
    dialogs->AnswerReview(false);
    RunFarovi(*form, *dialogs, {"Praias"});
    QCOMPARE(dialogs->Messages().last(), Text(Expected::CancelledMessage));
    QCOMPARE(ReadFileBytes("igo.db"), database);
    QVERIFY(!FileExists("lixo.kml"));
}

// An update with a "Sim": the review counts the database's groups and points
// before and after and names the points that go; "Gravar" then stores
// exactly the points it showed, and the database holds what it said.
void FlowTest::theReviewCountsASimAndGravarStoresWhatItShowed()
{
    WriteFileBytes("Praias.csv", CsvOf(Praias));
    WriteFileBytes("Miradouros.csv", CsvOf(Miradouros));
    RunFarovi(*form, *dialogs, {"Praias", "Miradouros"});
    OpenNewWindow();

    // The new Praias: two good points, a line that is none, a point at 0,0.
    const QList<Point> newPraias{{QString::fromUtf8("Praia da Rocha"), -8.5371, 37.1179},
                                 {QString::fromUtf8("Praia de Odeceixe"), -8.7996, 37.4396},
                                 {QString::fromUtf8("Praia vazia"), 0, 0}};
    QByteArray csv = CsvOf(newPraias);
    csv.insert(csv.indexOf("\r\n") + 2, "longitude, latitude, nome\r\n");
    WriteFileBytes("Praias.csv", csv);
    WriteFileBytes("Museus.csv", CsvOf(Museus));
    dialogs->AnswerYesNo(true);
    dialogs->AnswerReview(true);
    // Typed in this order, Museus is categories[0] of the review and Praias categories[1].
    RunFarovi(*form, *dialogs, {"Museus", "Praias"});

    QCOMPARE(dialogs->reviews.size(), 1);
    // A reference into the list held by dialogs: it must not be used after OpenNewWindow or
    // another run.
    const ReviewData& review = dialogs->reviews.first();
    QCOMPARE(review.groupsBefore, 2);
    QCOMPARE(review.pointsBefore, 5);
    QCOMPARE(review.groupsAfter, 3);
    // Three Miradouros kept, one from Museus and three from the new Praias make 7. The point at
    // 0,0 counts; the line without a point does not.
    QCOMPARE(review.pointsAfter, 3 + 1 + 3);
    QCOMPARE(review.replaced.size(), 1);
    QCOMPARE(review.replaced.first().name, QStringLiteral("Praias"));
    QCOMPARE(review.replaced.first().pointNames, (QStringList{Praias[0].name, Praias[1].name}));
    // The grey points: the group kept, through the database's float precision.
    QCOMPARE(review.databasePoints.size(), Miradouros.size());
    for (int i = 0; i < Miradouros.size(); ++i) {
        QVERIFY(qAbs(review.databasePoints[i].longitude - Miradouros[i].longitude) < 2e-5);
        QVERIFY(qAbs(review.databasePoints[i].latitude - Miradouros[i].latitude) < 2e-5);
    }
    QCOMPARE(review.categories.size(), 2);
    QCOMPARE(review.categories[1].name, QStringLiteral("Praias"));
    QCOMPARE(review.categories[1].fileName, QStringLiteral("Praias.csv"));
    QCOMPARE(review.categories[1].read.skipped.size(), 1);
    QCOMPARE(review.categories[1].read.skipped.first().line, 2);

    QCOMPARE(dialogs->Messages().last(), Expected::SuccessWithContent(review.groupsAfter, review.pointsAfter));
    bool decoded = false;
    // The expected points come from what the review showed, not from the CSV constants. Praias
    // keeps its first place although its points are new, and Museus goes to the end.
    COMPARE_GROUPS(ReadBackDatabase(&decoded),
                   (QList<Group>{{"Praias", PointsOf(review.categories[1].read)},
                                 {"Miradouros", Miradouros},
                                 {"Museus", PointsOf(review.categories[0].read)}}));
    QVERIFY(decoded);
    QCOMPARE(PointsOf(review.categories[1].read).size(), newPraias.size());
}

// Supplies main() with a QApplication. The .moc file is included because the Q_OBJECT class is
// declared in this .cpp and not in a header.
QTEST_MAIN(FlowTest)
#include "flow_test.moc"
