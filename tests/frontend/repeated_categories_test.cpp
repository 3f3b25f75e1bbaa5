/*
 * Builds a small igo.db by running the converter on a KML written for the test, puts CSV files
 * beside it, drives the form through a conversion and compares the groups then found in the
 * database. The first test scripts the dialogs, so it can check a whole list of questions over
 * several names at once. The second answers real message boxes and so also covers the button
 * captions, Esc and the review window. In both, the database and the CSV files must exist before
 * the form is shown, and the answers must be queued before the click or call that raises the
 * dialogs.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "database_groups.h"
#include "form1.h"
#include "form_start.h"
#include "modal_answerer.h"
#include "scripted_dialogs.h"
#include "window_test.h"
#include "work_dir.h"

// An update whose category is named as a group that the database holds
// already (letter case and the storing of accents ignored), with the real
// converter: asked once per name with the points that go and come, "Sim"
// puts the new points in the group's place.

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Name and coordinates go in as they are, with no escaping, so markup in a name has to arrive as
// entities. The coordinates are "longitude,latitude" and get a height of 0: "-8.1,41.1" becomes
// "-8.1,41.1,0".
QByteArray Placemark(const char* name, const char* coordinates)
{
    return QByteArray("<Placemark><name>") + name + "</name><Point><coordinates>" + coordinates +
           ",0</coordinates></Point></Placemark>";
}

// Makes igo.db from folders of "name" and placemarks, through the converter.
bool MakeDatabase(const QList<QPair<QByteArray, QByteArray>>& folders)
{
    QByteArray kml = "<kml><Folder><name>iGO POI</name>\n";
    // A list of pairs, not a map, lets the same folder name come twice and keeps the order, and
    // the expected groups depend on both.
    for (const auto& folder : folders)
        kml += "<Folder><name>" + folder.first + "</name>" + folder.second + "</Folder>\n";
    WriteFileBytes("igo.kml", kml + "</Folder></kml>\n");
    // The result is kept until igo.kml is removed, so the input goes away whether or not the tool
    // succeeded.
    const bool made = RunTool("e");
    QFile::remove("igo.kml");
    return made;
}

// The question about the group name of the database, with n of its points
// and m of the file's.
QString Question(const QString& name, int n, int m, const QString& file)
{
    // Each arg() fills the lowest marker still left, so the calls must stay in the order name, n,
    // m, file. Question("Praias", 2, 1, "Praias.csv") asks about 2 points in the database and 1 in
    // the file.
    return Text("A categoria \"%1\" já existe na base de dados com %2 pontos. "
                "Substituir pelos %3 pontos do ficheiro \"%4\"?")
        .arg(name)
        .arg(n)
        .arg(m)
        .arg(file);
}

// Clicks the button of a message box whose text is caption, or presses Esc
// when caption is empty; records the box's text.
ModalAnswerer::Handler Answer(const QString& caption, QString* text)
{
    // The caption is copied into the handler but text is kept as a pointer, so the caller's string
    // must live until the dialog has been answered.
    return [caption, text](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // A dialog of another kind is left alone and text stays empty, which the later comparison
        // of the question then shows.
        if (box == nullptr)
            return;
        *text = box->text();
        if (caption.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // The caption must equal the button's whole text; when none matches, nothing is clicked.
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == caption)
                button->click();
        }
    };
}

}  // namespace

class RepeatedCategoriesTest : public WindowTest {
    Q_OBJECT

public:
    RepeatedCategoriesTest() : WindowTest(Tool::Built) {}

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row added there.
    void askedOncePerNameAndReplacedOnSim_data();
    void askedOncePerNameAndReplacedOnSim();
    void throughTheRealDialogs_data();
    void throughTheRealDialogs();
};

// The database: "Praias" twice (an earlier run that appended), "Bar & <Sol>"
// (escaped in the KML), "Museus", "Igrejas e Sé" stored decomposed.
void RepeatedCategoriesTest::askedOncePerNameAndReplacedOnSim_data()
{
    // Names and types of the columns must match the QFETCH lines of the test. There is one answer
    // for each expected question, in the order in which they are asked; a name that raises no
    // question takes no answer.
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("groups");

    // The expected groups are written as "group: point@longitude,latitude" with three decimals, so
    // -8.1 in the KML reads -8.100 here.
    const QString praias1 = "Praias: Velho@-8.100,41.100";
    const QString praias2 = "Praias: Outro@-8.200,41.200";
    const QString bar = "Bar & <Sol>: Mesa@-8.300,41.300";
    const QString museus = "Museus: Sala@-9.000,38.000";
    // "e\xcc\x81" is an e followed by a combining accent, while "\xc3\xa9" is the same letter as
    // one character. The group has the first form and its point the second.
    const QString igrejas = Text("Igrejas e Se\xcc\x81: S\xc3\xa9@-8.610,41.140");
    const QString newPraias = "Praias: Novo@-8.611,41.146";
    const QString newBar = "Bar & <Sol>: Nova mesa@-8.612,41.147";
    const QString novo = "Novo: Sitio@-7.000,40.000";
    // The 2 is the sum over both "Praias" groups, which hold one point each.
    const QString praiasQuestion = Question("Praias", 2, 1, "Praias.csv");

    QTest::newRow("a new name: no question")
        << QStringList{"Novo"} << QList<bool>{} << QStringList{}
        << QStringList{praias1, praias2, bar, museus, igrejas, novo};
    // Both old groups go and a single new one stands first, where praias1 was.
    QTest::newRow("Sim replaces every group of that name, in the first one's place")
        << QStringList{"Praias"} << QList<bool>{true} << QStringList{praiasQuestion}
        << QStringList{newPraias, bar, museus, igrejas};
    QTest::newRow(Text("Não adds a group").toUtf8())
        << QStringList{"Praias"} << QList<bool>{false} << QStringList{praiasQuestion}
        << QStringList{praias1, praias2, bar, museus, igrejas, newPraias};
    // Three names but two questions: "Novo" is new and is added without asking. "Bar & <Sol>" gets
    // the true and keeps its third place; "Praias" gets the false, so its points follow "Novo" at
    // the end.
    QTest::newRow("names with markup match as written")
        << QStringList{"Bar & <Sol>", "Novo", "Praias"} << QList<bool>{true, false}
        << QStringList{Question("Bar & <Sol>", 1, 1, "Bar & <Sol>.csv"), praiasQuestion}
        << QStringList{praias1, praias2, newBar, museus, igrejas, novo, newPraias};
    // The question shows the group as the database spells it, but the file as it was typed.
    QTest::newRow("other letter case: Sim keeps the database's spelling")
        << QStringList{"PRAIAS"} << QList<bool>{true} << QStringList{Question("Praias", 2, 1, "PRAIAS.csv")}
        << QStringList{newPraias, bar, museus, igrejas};
    QTest::newRow(Text("other letter case: Não adds the typed name").toUtf8())
        << QStringList{"praias"} << QList<bool>{false} << QStringList{Question("Praias", 2, 1, "praias.csv")}
        << QStringList{praias1, praias2, bar, museus, igrejas, "praias: Novo@-8.611,41.146"};
    // Here both the letter case and the form of the accent differ, and the decomposed name of the
    // database survives the replacement.
    QTest::newRow("composed typed name, decomposed in the database")
        << QStringList{Text("igrejas e s\xc3\xa9")} << QList<bool>{true}
        << QStringList{Question(Text("Igrejas e Se\xcc\x81"), 1, 1, Text("igrejas e s\xc3\xa9.csv"))}
        << QStringList{praias1, praias2, bar, museus, Text("Igrejas e Se\xcc\x81: Nova@-8.620,41.150")};
}

void RepeatedCategoriesTest::askedOncePerNameAndReplacedOnSim()
{
    QFETCH(QStringList, categories);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, groups);
#ifdef _WIN32
    if (!categories.filter(QStringLiteral("<")).isEmpty())
        QSKIP("a Windows file name cannot hold < or >");
#endif
    // The order of these folders is the order that the expected groups start from. The markup is
    // escaped here because the helpers do not do it.
    QVERIFY(MakeDatabase({{"Praias", Placemark("Velho", "-8.1,41.1")},
                          {"Praias", Placemark("Outro", "-8.2,41.2")},
                          {"Bar &amp; &lt;Sol&gt;", Placemark("Mesa", "-8.3,41.3")},
                          {"Museus", Placemark("Sala", "-9,38")},
                          {"Igrejas e Se\xcc\x81", Placemark("S\xc3\xa9", "-8.61,41.14")}}));
    // Three spellings with the same content: where file names ignore letter case they are one
    // file, elsewhere three, and the typed name finds the same point either way.
    WriteFileBytes("Praias.csv", "-8.611, 41.146, \"Novo\"\r\n");
    WriteFileBytes("praias.csv", "-8.611, 41.146, \"Novo\"\r\n");
    WriteFileBytes("PRAIAS.csv", "-8.611, 41.146, \"Novo\"\r\n");
    WriteFileBytes(Text("igrejas e s\xc3\xa9.csv"), "-8.62, 41.15, \"Nova\"\r\n");
    WriteFileBytes("Bar & <Sol>.csv", "-8.612, 41.147, \"Nova mesa\"\r\n");
    WriteFileBytes("Novo.csv", "-7, 40, \"Sitio\"\r\n");

    // The answers are queued first because the questions come up during EnterAndConvert().
    for (const bool answer : answers)
        dialogs->AnswerYesNo(answer);
    QVERIFY(ShowAndActivate(*form));
    EnterAndConvert(*form, *dialogs, categories);

    // Comparing the whole list catches a question too many, one too few and a wrong order.
    QCOMPARE(dialogs->Questions(), questions);
    QCOMPARE(dialogs->unansweredQuestions, 0);
    QVERIFY(dialogs->Messages().last().startsWith(Text(Expected::SuccessMessage)));
    QCOMPARE(DatabaseGroups(), groups);
    QVERIFY(!FileExists("lixo.kml"));
}

void RepeatedCategoriesTest::throughTheRealDialogs_data()
{
    QTest::addColumn<QString>("button");  // empty: Esc
    QTest::addColumn<QStringList>("groups");
    // One group with two points, standing between two others, so that a replacement in its place
    // and an addition at the end give different lists.
    const QString oldPraias = "Praias: Velho@-8.100,41.100; Mais velho@-8.200,41.200";
    const QString newPraias = "Praias: Ponto A@-8.611,41.146; Ponto B@-9.071,39.602";
    QTest::newRow("Sim replaces them in their place")
        << Text("Sim") << QStringList{"Miradouros: Alto@-7.000,40.000", newPraias, "Museus: Sala@-9.000,38.000"};
    QTest::newRow(Text("Não appends").toUtf8())
        << Text("Não")
        << QStringList{"Miradouros: Alto@-7.000,40.000", oldPraias, "Museus: Sala@-9.000,38.000", newPraias};
    // Expects the same groups as "Não": leaving the question must not remove any points.
    QTest::newRow("Esc is Não") << QString()
                                << QStringList{"Miradouros: Alto@-7.000,40.000", oldPraias,
                                               "Museus: Sala@-9.000,38.000", newPraias};
}

void RepeatedCategoriesTest::throughTheRealDialogs()
{
    QFETCH(QString, button);
    QFETCH(QStringList, groups);
    WriteFileBytes("igo.kml",
                   "<kml><Folder><name>iGO POI</name>\n"
                   "<Folder><name>Miradouros</name><Placemark><name>Alto</name>"
                   "<Point><coordinates>-7,40,0</coordinates></Point></Placemark></Folder>\n"
                   "<Folder><name>Praias</name>"
                   "<Placemark><name>Velho</name><Point><coordinates>-8.1,41.1,0</coordinates></Point></Placemark>"
                   "<Placemark><name>Mais velho</name><Point><coordinates>-8.2,41.2,0</coordinates></Point></Placemark>"
                   "</Folder>\n"
                   "<Folder><name>Museus</name><Placemark><name>Sala</name>"
                   "<Point><coordinates>-9,38,0</coordinates></Point></Placemark></Folder>\n"
                   "</Folder></kml>\n");
    QVERIFY(RunTool("e"));
    QFile::remove("igo.kml");
    WriteFileBytes("Praias.csv", "-8.611, 41.146, \"Ponto A\"\r\n-9.071, 39.602, \"Ponto B\"\r\n");

    // The window is opened after the database and the CSV file have been made.
    OpenWindowOnRealDialogs();
    ModalAnswerer answerer;
    // Two boxes come up as the window starts, so their answers have to be waiting before it is
    // shown.
    answerer.Then(PressOk());
    answerer.Then(PressOk());
    QVERIFY(ShowAndActivate(*form));
    // Waits up to 20 seconds until both answers are used and no modal window is left; otherwise a
    // box still open could take an answer meant for the next step.
    QVERIFY(QTest::qWaitFor([&] { return answerer.Pending() == 0 && !QApplication::activeModalWidget(); }, 20000));
    answerer.Then(TypeAndEnter("1"));
    answerer.Then(PressOk());
    answerer.Then(TypeAndEnter("Praias"));
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QString question, result;
    // Question, review and result must be queued in the order in which they appear. Nothing waits
    // after the click, so the three dialogs have to be over when mouseClick() returns.
    answerer.Then(Answer(button, &question));
    answerer.Then(PressReviewButton(true));
    answerer.Then(PressOk(&result));
    QTest::mouseClick(form->Button1, Qt::LeftButton);

    QCOMPARE(answerer.Pending(), 0);
    // Two points of the old group against the two records of the file.
    QCOMPARE(question, Question("Praias", 2, 2, "Praias.csv"));
    QVERIFY(result.startsWith(Text(Expected::SuccessMessage)));
    QCOMPARE(DatabaseGroups(), groups);
}

// The class with Q_OBJECT stands in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(RepeatedCategoriesTest)
#include "repeated_categories_test.moc"
