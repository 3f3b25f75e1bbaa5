/*
 * Opens the real dialogs and answers them from code, checking what they show and what they return.
 * The dialog calls block until answered, so each test first gives a ModalAnswerer its reaction:
 * Then for the next dialog, whileProgress for looks at a running progress dialog. Progress tests
 * start a ToolRun on a small shell script, hand it to WaitForTool, and check the state of the run
 * afterwards. Captions are compared in Portuguese, which relies on the translations loaded in
 * initTestCase.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "modal_answerer.h"
#include "platform/busy_cursor.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_translations.h"
#include "platform/tool_run.h"
#include "work_dir.h"

// The real dialogs on the offscreen platform, answered as a user would.
class QtDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void messagesHaveTheTitleNoIconAndOneOkButton_data();
    void messagesHaveTheTitleNoIconAndOneOkButton();
    void inputBoxYieldsTheTypedTextOnOk();
    void inputBoxTakesAtMost255Characters();
    void inputBoxYieldsTheDefaultOnCancelOrClose_data();
    void inputBoxYieldsTheDefaultOnCancelOrClose();
    void goOnOrStopAnswersAsItsButtonsSay_data();
    void goOnOrStopAnswersAsItsButtonsSay();
    void progressDialogCountsThePointsWritten();
    void cancelEndsTheTool_data();
    void cancelEndsTheTool();
    void anEndlessLineDoesNotStallTheDialog();
    void waitingForAnEndedRunShowsNothing();
    void dialogsShowTheNormalPointerWhileBusy();
    void retryQuestionHasItsTwoButtons_data();
    void retryQuestionHasItsTwoButtons();
};

void QtDialogsTest::initTestCase()
{
    // The message box tests compare window titles with this name, so it is set before any dialog
    // opens.
    QApplication::setApplicationName("Farovi");
    // As the program does at its start: Qt's buttons speak Portuguese.
    QVERIFY2(InstallQtTranslations(*qApp), "Qt's Portuguese translations are not installed");
}

void QtDialogsTest::messagesHaveTheTitleNoIconAndOneOkButton_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("icon");
    QTest::newRow("message") << false << int(QMessageBox::NoIcon);
    QTest::newRow("error") << true << int(QMessageBox::Critical);
}

void QtDialogsTest::messagesHaveTheTitleNoIconAndOneOkButton()
{
    QFETCH(bool, error);
    QFETCH(int, icon);
    // The tags, the ampersand and the quotes show whether the text is taken literally; as rich
    // text, <b> would vanish from view and turn the word bold.
    const QString text = QString::fromUtf8("Nome <b>não</b> & \"iGO.db\"");
    ModalAnswerer answerer;
    bool checked = false;
    // The reaction has to be registered before the dialog opens, because ShowMessage and ShowError
    // return only once the box is closed.
    answerer.Then([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box != nullptr);
        QCOMPARE(box->windowTitle(), QString("Farovi"));
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), QString("OK"));
        // A failed QVERIFY or QCOMPARE in the lambda leaves only the lambda. This flag is set
        // after the last check, so the test can tell that all of them were reached.
        checked = true;
        QTest::keyClick(box, Qt::Key_Return);
    });
    QtDialogs dialogs;
    if (error)
        dialogs.ShowError(text);
    else
        dialogs.ShowMessage(text);
    QVERIFY(checked);
}

void QtDialogsTest::inputBoxYieldsTheTypedTextOnOk()
{
    ModalAnswerer answerer;
    bool checked = false;
    answerer.Then([&](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Categorias de POIs"));
        auto* prompt = dialog->findChild<QLabel*>();
        QVERIFY(prompt != nullptr);
        QCOMPARE(prompt->text(), QString("Quantas Categorias a criar? (1 a 10)"));
        QVERIFY(prompt->wordWrap());
        auto* field = dialog->findChild<QLineEdit*>();
        QVERIFY(field != nullptr);
        QCOMPARE(field->text(), QString("7"));
        // The default is selected as a whole, which is why the keys typed below replace "7" and do
        // not add to it.
        QCOMPARE(field->selectedText(), QString("7"));
        QCOMPARE(field->maxLength(), 255);
        QVERIFY(field->hasFocus());
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 2);
        for (QPushButton* button : buttons) {
            QVERIFY(button->text() == "OK" || button->text() == "Cancelar");
            // Exactly OK is the default button, so Enter in the field accepts the text.
            QCOMPARE(button->isDefault(), button->text() == "OK");
        }
        checked = true;
        // Typing replaces the selected default.
        QTest::keyClicks(field, QString(" Praias 2"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    QtDialogs dialogs;
    // The leading space comes back as typed: the box does not trim its answer.
    QCOMPARE(dialogs.InputBox("Categorias de POIs", "Quantas Categorias a criar? (1 a 10)", "7"),
             QString(" Praias 2"));
    QVERIFY(checked);
}

void QtDialogsTest::inputBoxTakesAtMost255Characters()
{
    ModalAnswerer answerer;
    // 300 letters are typed and 255 come back; the field ignores the rest without refusing the
    // input.
    answerer.Then(TypeAndEnter(QString(300, QLatin1Char('a'))));
    QtDialogs dialogs;
    QCOMPARE(dialogs.InputBox("Entrada de Categorias:", "Nome da Categoria 1", ""),
             QString(255, QLatin1Char('a')));
}

void QtDialogsTest::inputBoxYieldsTheDefaultOnCancelOrClose_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("window closed") << 2;
}

void QtDialogsTest::inputBoxYieldsTheDefaultOnCancelOrClose()
{
    QFETCH(int, how);
    ModalAnswerer answerer;
    answerer.Then([how](QWidget* dialog) {
        auto* field = dialog->findChild<QLineEdit*>();
        // Text is typed before each way out, so that returning it in place of the default, here
        // empty, would be noticed.
        QTest::keyClicks(field, "typed");
        if (how == 0) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == "Cancelar")
                    button->click();
            }
        } else if (how == 1) {
            QTest::keyClick(field, Qt::Key_Escape);
        } else {
            dialog->close();
        }
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.InputBox("Entrada de Categorias:", "Nome da Categoria 2", ""), QString());
    // Nothing pending means that the registered answer was used, so a dialog did open.
    QCOMPARE(answerer.Pending(), 0);
}

// What the progress dialog shows at one look.
struct ProgressLook {
    int barMaximum;
    int barValue;
    QString progressLine;  // empty while hidden
    QString output;
};

// Finds the parts by their object names, which the dialog must therefore keep. A part that is not
// found leaves its starting value in the look.
static ProgressLook LookAt(QWidget* dialog)
{
    // A maximum of -1 says that no bar was found. It cannot be mistaken for a busy bar, whose
    // maximum is 0.
    ProgressLook look{-1, -1, QString(), QString()};
    if (auto* bar = dialog->findChild<QProgressBar*>("toolProgressBar")) {
        look.barMaximum = bar->maximum();
        look.barValue = bar->value();
    }
    // A hidden label may still hold text, so only a visible one is read.
    if (auto* line = dialog->findChild<QLabel*>("toolProgressLine"); line != nullptr && line->isVisible())
        look.progressLine = line->text();
    if (auto* output = dialog->findChild<QPlainTextEdit*>("toolOutput"))
        look.output = output->toPlainText();
    return look;
}

void QtDialogsTest::goOnOrStopAnswersAsItsButtonsSay_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("goOn");
    // The numbers select the branch in the test below; any value past 3 closes the window.
    QTest::newRow("Enter") << 0 << true;
    QTest::newRow("Continuar pressed") << 1 << true;
    QTest::newRow("Escape") << 2 << false;
    QTest::newRow("Cancelar pressed") << 3 << false;
    QTest::newRow("window closed") << 4 << false;
}

// "Continuar" is the default button; "Cancelar", Esc and the close button
// stop.
void QtDialogsTest::goOnOrStopAnswersAsItsButtonsSay()
{
    QFETCH(int, how);
    QFETCH(bool, goOn);
    const QString text = QString::fromUtf8("Foi ignorado 1 registo sem o formato esperado:\n<b>a.csv</b>, linha 2");
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box != nullptr);
        QCOMPARE(box->windowTitle(), QString("Farovi"));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QStringList captions;
        for (const QAbstractButton* button : box->buttons())
            captions.append(button->text());
        // The order of buttons in a box differs between platforms, so the captions are sorted
        // before they are compared.
        captions.sort();
        QCOMPARE(captions, (QStringList{"Cancelar", "Continuar"}));
        QCOMPARE(box->defaultButton()->text(), QString("Continuar"));
        // Clicks by caption and not by position, for the same reason.
        const auto press = [box](const char* caption) {
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == caption)
                    button->click();
            }
        };
        if (how == 0)
            QTest::keyClick(box, Qt::Key_Return);
        else if (how == 1)
            press("Continuar");
        else if (how == 2)
            QTest::keyClick(box, Qt::Key_Escape);
        else if (how == 3)
            press("Cancelar");
        else
            box->close();
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.AskContinue(text), goOn);
    QCOMPARE(answerer.Pending(), 0);
}

void QtDialogsTest::progressDialogCountsThePointsWritten()
{
    WorkDir work;
    // Each sleep keeps one state on show for about a second, long enough for the repeated looks to
    // catch it.
    WriteScript(work.File("fake"),
                "echo 'encoding Praias...'\n"
                "sleep 1\n"
                "echo 'SerializePoi(1000/2500)'\n"
                "sleep 1\n"
                "echo 'SerializePoi(2000/2500)'\n"
                "sleep 1\n");
    // The run is started here and only then passed to WaitForTool, which waits for it but is not
    // asked to start it.
    ToolRun run(work.File("fake"), "e");
    QVERIFY(run.Start());
    ModalAnswerer answerer;
    QList<ProgressLook> looks;
    QString cancelText;
    // Called again and again while the dialog is up, so looks becomes a series of snapshots over
    // the whole run.
    answerer.whileProgress = [&](QWidget* dialog) {
        looks.append(LookAt(dialog));
        if (auto* cancel = dialog->findChild<QPushButton*>("cancelButton"))
            cancelText = cancel->text();
    };
    QtDialogs dialogs;
    dialogs.WaitForTool(run, QString::fromUtf8("Conversão de Dados"), true);
    QVERIFY(run.Succeeded());
    QCOMPARE(answerer.progressDialogsSeen, 1);
    QCOMPARE(cancelText, QString("Cancelar"));
    // The dialog has to be gone once WaitForTool returns, or it would go on blocking the other
    // windows.
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // Busy until the first count; then the bar and the line follow the
    // counts, and the tool's lines stay in the log below.
    auto seen = [&](int maximum, int value, const QString& line, const QString& output) {
        return std::any_of(looks.begin(), looks.end(), [&](const ProgressLook& look) {
            return look.barMaximum == maximum && look.barValue == value && look.progressLine == line &&
                   look.output == output;
        });
    };
    // A QProgressBar with minimum and maximum 0 shows a busy indicator. The line is still hidden
    // here, because no count has arrived.
    QVERIFY(seen(0, -1, QString(), "encoding Praias..."));
    // "SerializePoi(1000/2500)" sets the maximum to 2500 and the value to 1000, and also stays in
    // the log as an ordinary line.
    QVERIFY(seen(2500, 1000, "A gravar os pontos: 1000 de 2500", "encoding Praias...\nSerializePoi(1000/2500)"));
    QVERIFY(seen(2500, 2000, "A gravar os pontos: 2000 de 2500",
                 "encoding Praias...\nSerializePoi(1000/2500)\nSerializePoi(2000/2500)"));
}

void QtDialogsTest::cancelEndsTheTool_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QByteArray>("script");
    // The shortest time that may pass between the cancel and the return of WaitForTool; 0 sets no
    // lower limit.
    QTest::addColumn<int>("atLeastMs");
    const QByteArray sleeps = "echo started\nexec sleep 600\n";
    // A tool that prints without pause must not keep the dialog from noticing the cancel.
    const QByteArray floods = "echo started\nexec yes 'SerializePoi(1000/2500)'\n";
    // Ignores the request to end: killed after the grace time.
    const QByteArray stubborn = "trap '' TERM\necho started\nwhile :; do sleep 0.2; done\n";
    QTest::newRow("Cancelar") << 0 << sleeps << 0;
    QTest::newRow("Escape") << 1 << sleeps << 0;
    QTest::newRow("close button") << 2 << sleeps << 0;
    QTest::newRow("output without end") << 0 << floods << 0;
    // The tool may not be killed before the grace time is over; the half second taken off is slack
    // for timing.
    QTest::newRow("request ignored") << 0 << stubborn << ToolRun::kStopGraceMs - 500;
}

void QtDialogsTest::cancelEndsTheTool()
{
    QFETCH(int, how);
    QFETCH(QByteArray, script);
    QFETCH(int, atLeastMs);
    WorkDir work;
    WriteScript(work.File("fake"), script);
    ToolRun run(work.File("fake"), "e");
    QVERIFY(run.Start());
    ModalAnswerer answerer;
    bool pressed = false;
    QElapsedTimer sincePressed;
    answerer.whileProgress = [&](QWidget* dialog) {
        // Waits for the first output before pressing. In the stubborn script the trap comes before
        // the echo, so output on show means that the signal is already ignored.
        if (pressed || LookAt(dialog).output.isEmpty())
            return;
        // Set before the press, so that later looks, while the tool is still being stopped, do not
        // press again.
        pressed = true;
        sincePressed.start();
        if (how == 0)
            dialog->findChild<QPushButton*>("cancelButton")->click();
        else if (how == 1)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    };
    QtDialogs dialogs;
    dialogs.WaitForTool(run, QString::fromUtf8("Conversão de Dados"), true);
    QVERIFY(pressed);
    QVERIFY(!run.IsRunning());
    // A stopped run is told apart from one that failed by itself, and it does not count as a
    // success either.
    QVERIFY(run.WasStopped());
    QVERIFY(!run.Succeeded());
    QVERIFY(sincePressed.elapsed() >= atLeastMs);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// One line of 10 MB: the dialog shows its first characters and goes on.
void QtDialogsTest::anEndlessLineDoesNotStallTheDialog()
{
    WorkDir work;
    // Ten million zero bytes become x characters on a single line; the plain echo ends that line
    // and "fim" forms the second one.
    WriteScript(work.File("fake"), "head -c 10000000 /dev/zero | tr '\\000' x\necho\necho fim\n");
    ToolRun run(work.File("fake"), "e");
    QVERIFY(run.Start());
    ModalAnswerer answerer;
    QString lastOutput;
    answerer.whileProgress = [&](QWidget* dialog) { lastOutput = LookAt(dialog).output; };
    QElapsedTimer timer;
    timer.start();
    QtDialogs dialogs;
    dialogs.WaitForTool(run, QString::fromUtf8("Conversão de Dados"), true);
    QVERIFY(run.Succeeded());
    QVERIFY2(timer.elapsed() < 60000, "the dialog took a minute over one long line");
    QCOMPARE(run.OutputLines().size(), 2);
    // The long line is kept only up to kMaxLineLength. The rest is dropped rather than split into
    // further lines, so the count above stays at 2.
    QCOMPARE(run.OutputLines()[0].size(), ToolRun::kMaxLineLength);
    QCOMPARE(run.OutputLines()[1], QString("fim"));
}

void QtDialogsTest::waitingForAnEndedRunShowsNothing()
{
    // The program does not exist, so Start fails and WaitForTool receives a run that is not
    // running. It has to return at once, without flashing a dialog.
    ToolRun run("/nonexistent/lumtra", "d");
    QVERIFY(!run.Start());
    ModalAnswerer answerer;
    QtDialogs dialogs;
    dialogs.WaitForTool(run, "x", false);
    QCOMPARE(answerer.progressDialogsSeen, 0);
}

// A message that comes up while the front end works (a failed write) must
// not look busy; the busy pointer is back once it is answered.
void QtDialogsTest::dialogsShowTheNormalPointerWhileBusy()
{
    auto shape = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // -1 stands for no override cursor, meaning that the normal pointer is in force.
        return cursor != nullptr ? int(cursor->shape()) : -1;
    };
    ModalAnswerer answerer;
    // -2 is a value that shape() cannot return, so the comparison below fails if the message never
    // came up.
    int inMessage = -2;
    answerer.Then([&](QWidget* dialog) {
        // Read before OK is pressed, while the message is still open.
        inMessage = shape();
        PressOk()(dialog);
    });
    QtDialogs dialogs;
    BusyCursor busy;
    // Creating the BusyCursor is enough to set the wait pointer. Qt keeps override cursors on a
    // stack, so a dialog can put an arrow on top and take it off again.
    QCOMPARE(shape(), int(Qt::WaitCursor));
    dialogs.ShowMessage("x");
    QCOMPARE(inMessage, int(Qt::ArrowCursor));
    QCOMPARE(shape(), int(Qt::WaitCursor));
    busy.End();
    QCOMPARE(shape(), -1);
    // Ending twice is allowed: the second call changes nothing and must not remove a cursor that
    // someone else has set.
    busy.End();
    QCOMPARE(shape(), -1);
}


void QtDialogsTest::retryQuestionHasItsTwoButtons_data()
{
    QTest::addColumn<QString>("press");  // a button's text, or "Esc"
    QTest::addColumn<bool>("retry");
    QTest::newRow("Tentar de novo") << QString::fromUtf8("Tentar de novo") << true;
    QTest::newRow("Cancelar") << QString::fromUtf8("Cancelar") << false;
    QTest::newRow("Esc is Cancelar") << QString("Esc") << false;
    // Here Enter declines, unlike in AskContinue, where the default button goes on. A hasty Enter
    // therefore does not repeat the operation.
    QTest::newRow("Enter is Cancelar, the default") << QString("Enter") << false;
}

void QtDialogsTest::retryQuestionHasItsTwoButtons()
{
    QFETCH(QString, press);
    QFETCH(bool, retry);
    ModalAnswerer answerer;
    QStringList buttons;
    answerer.Then([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box != nullptr);
        QCOMPARE(box->windowTitle(), QString("Farovi"));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), QString::fromUtf8("Em uso <b>"));
        // Collected here and compared after the dialog has closed, when its button objects may no
        // longer exist.
        for (QAbstractButton* button : box->buttons())
            buttons.append(button->text());
        if (press == "Esc" || press == "Enter") {
            QTest::keyClick(box, press == "Esc" ? Qt::Key_Escape : Qt::Key_Return);
            // The keys have answered the box already, so the search for a caption is skipped; no
            // button is called "Esc" or "Enter".
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == press)
                button->click();
        }
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.AskRetry(QString::fromUtf8("Em uso <b>")), retry);
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QString::fromUtf8("Cancelar"), QString::fromUtf8("Tentar de novo")}));
}

QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"
