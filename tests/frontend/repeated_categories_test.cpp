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
// already, with the real converter: asked once per name, "Sim" takes the
// group's old points out before the new ones are written.

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QByteArray Placemark(const char* name, const char* coordinates)
{
    return QByteArray("<Placemark><name>") + name + "</name><Point><coordinates>" + coordinates +
           ",0</coordinates></Point></Placemark>";
}

// Makes igo.db from folders of "name" and placemarks, through the converter.
bool MakeDatabase(const QList<QPair<QByteArray, QByteArray>>& folders)
{
    QByteArray kml = "<kml><Folder><name>iGO POI</name>\n";
    for (const auto& folder : folders)
        kml += "<Folder><name>" + folder.first + "</name>" + folder.second + "</Folder>\n";
    WriteFileBytes("igo.kml", kml + "</Folder></kml>\n");
    const bool made = RunTool("e");
    QFile::remove("igo.kml");
    return made;
}

QString Question(const QString& name)
{
    return Text("A categoria \"%1\" já existe na base de dados. "
                "Substituir os seus pontos pelos do ficheiro \"%1.csv\"?")
        .arg(name);
}

// Clicks the button of a message box whose text is caption, or presses Esc
// when caption is empty; records the box's text.
ModalAnswerer::Handler Answer(const QString& caption, QString* text)
{
    return [caption, text](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box == nullptr)
            return;
        *text = box->text();
        if (caption.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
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
    void askedOncePerNameAndReplacedOnSim_data();
    void askedOncePerNameAndReplacedOnSim();
    void throughTheRealDialogs_data();
    void throughTheRealDialogs();
};

// The database: "Praias" twice (an earlier run that appended), "Bar & <Sol>"
// (escaped in the KML), "Museus".
void RepeatedCategoriesTest::askedOncePerNameAndReplacedOnSim_data()
{
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("groups");

    const QString praias1 = "Praias: Velho@-8.100,41.100";
    const QString praias2 = "Praias: Outro@-8.200,41.200";
    const QString bar = "Bar & <Sol>: Mesa@-8.300,41.300";
    const QString museus = "Museus: Sala@-9.000,38.000";
    const QString newPraias = "Praias: Novo@-8.611,41.146";
    const QString newBar = "Bar & <Sol>: Nova mesa@-8.612,41.147";
    const QString novo = "Novo: Sitio@-7.000,40.000";

    QTest::newRow("a new name: no question")
        << QStringList{"Novo"} << QList<bool>{} << QStringList{}
        << QStringList{praias1, praias2, bar, museus, novo};
    QTest::newRow("Sim removes every group of that name")
        << QStringList{"Praias"} << QList<bool>{true} << QStringList{Question("Praias")}
        << QStringList{bar, museus, newPraias};
    QTest::newRow("the same name twice is asked once")
        << QStringList{"Praias", "Praias"} << QList<bool>{true} << QStringList{Question("Praias")}
        << QStringList{bar, museus, newPraias, newPraias};
    QTest::newRow("names with markup match as written")
        << QStringList{"Bar & <Sol>", "Novo", "Praias"} << QList<bool>{true, false}
        << QStringList{Question("Bar & <Sol>"), Question("Praias")}
        << QStringList{praias1, praias2, museus, newBar, novo, newPraias};
    QTest::newRow("letter case counts") << QStringList{"praias"} << QList<bool>{} << QStringList{}
                                        << QStringList{praias1, praias2, bar, museus,
                                                       "praias: Novo@-8.611,41.146"};
}

void RepeatedCategoriesTest::askedOncePerNameAndReplacedOnSim()
{
    QFETCH(QStringList, categories);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, groups);
    QVERIFY(MakeDatabase({{"Praias", Placemark("Velho", "-8.1,41.1")},
                          {"Praias", Placemark("Outro", "-8.2,41.2")},
                          {"Bar &amp; &lt;Sol&gt;", Placemark("Mesa", "-8.3,41.3")},
                          {"Museus", Placemark("Sala", "-9,38")}}));
    WriteFileBytes("Praias.csv", "-8.611, 41.146, \"Novo\"\r\n");
    WriteFileBytes("praias.csv", "-8.611, 41.146, \"Novo\"\r\n");
    WriteFileBytes("Bar & <Sol>.csv", "-8.612, 41.147, \"Nova mesa\"\r\n");
    WriteFileBytes("Novo.csv", "-7, 40, \"Sitio\"\r\n");

    for (const bool answer : answers)
        dialogs->AnswerYesNo(answer);
    QVERIFY(ShowAndActivate(*form));
    EnterAndConvert(*form, *dialogs, categories);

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
    const QString oldPraias = "Praias: Velho@-8.100,41.100; Mais velho@-8.200,41.200";
    const QString newPraias = "Praias: Ponto A@-8.611,41.146; Ponto B@-9.071,39.602";
    QTest::newRow("Sim replaces them")
        << Text("Sim") << QStringList{"Miradouros: Alto@-7.000,40.000", "Museus: Sala@-9.000,38.000", newPraias};
    QTest::newRow(Text("Não appends").toUtf8())
        << Text("Não")
        << QStringList{"Miradouros: Alto@-7.000,40.000", oldPraias, "Museus: Sala@-9.000,38.000", newPraias};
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

    OpenWindowOnRealDialogs();
    ModalAnswerer answerer;
    answerer.Then(PressOk());
    answerer.Then(PressOk());
    QVERIFY(ShowAndActivate(*form));
    QVERIFY(QTest::qWaitFor([&] { return answerer.Pending() == 0 && !QApplication::activeModalWidget(); }, 20000));
    answerer.Then(TypeAndEnter("1"));
    answerer.Then(PressOk());
    answerer.Then(TypeAndEnter("Praias"));
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QString question, result;
    answerer.Then(Answer(button, &question));
    answerer.Then(PressReviewButton(true));
    answerer.Then(PressOk(&result));
    QTest::mouseClick(form->Button1, Qt::LeftButton);

    QCOMPARE(answerer.Pending(), 0);
    QCOMPARE(question, Text("A categoria \"Praias\" já existe na base de dados. "
                            "Substituir os seus pontos pelos do ficheiro \"Praias.csv\"?"));
    QVERIFY(result.startsWith(Text(Expected::SuccessMessage)));
    QCOMPARE(DatabaseGroups(), groups);
}

QTEST_MAIN(RepeatedCategoriesTest)
#include "repeated_categories_test.moc"
