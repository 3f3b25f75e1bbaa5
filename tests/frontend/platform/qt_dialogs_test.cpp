#include <QtTest>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "modal_answerer.h"
#include "platform/qt_dialogs.h"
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
    void progressDialogShowsOutputUntilTheToolEnds();
    void waitingForAnEndedRunShowsNothing();
};

void QtDialogsTest::initTestCase()
{
    QApplication::setApplicationName("Farovi");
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
    const QString text = QString::fromUtf8("Nome <b>não</b> & \"iGO.db\"");
    ModalAnswerer answerer;
    bool checked = false;
    answerer.Then([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box != nullptr);
        QCOMPARE(box->windowTitle(), QString("Farovi"));
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), QString("OK"));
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
        QCOMPARE(field->selectedText(), QString("7"));
        QCOMPARE(field->maxLength(), 255);
        QVERIFY(field->hasFocus());
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 2);
        for (QPushButton* button : buttons) {
            QVERIFY(button->text() == "OK" || button->text() == "Cancel");
            QCOMPARE(button->isDefault(), button->text() == "OK");
        }
        checked = true;
        // Typing replaces the selected default.
        QTest::keyClicks(field, QString(" Praias 2"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.InputBox("Categorias de POIs", "Quantas Categorias a criar? (1 a 10)", "7"),
             QString(" Praias 2"));
    QVERIFY(checked);
}

void QtDialogsTest::inputBoxTakesAtMost255Characters()
{
    ModalAnswerer answerer;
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
        QTest::keyClicks(field, "typed");
        if (how == 0) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == "Cancel")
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
    QCOMPARE(answerer.Pending(), 0);
}

void QtDialogsTest::progressDialogShowsOutputUntilTheToolEnds()
{
    WorkDir work;
    WriteScript(work.File("fake"),
                "echo 'encoding Praias...'\n"
                "sleep 1\n"
                "echo 'SerializePoi(1000/2500)'\n"
                "sleep 0.6\n");
    ToolRun run(work.File("fake"), "e");
    QVERIFY(run.Start());
    ModalAnswerer answerer;
    // Escape and the close button must not take the indicator away early.
    QTimer::singleShot(300, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            dialog->close();
        }
    });
    QtDialogs dialogs;
    dialogs.WaitForTool(run, QString::fromUtf8("Conversão de Dados"), true);
    QVERIFY(!run.IsRunning());
    QVERIFY(run.Succeeded());
    QCOMPARE(answerer.progressDialogsSeen, 1);
    QVERIFY(answerer.progressTexts.contains("encoding Praias..."));
    QVERIFY(answerer.progressTexts.contains("encoding Praias...\nSerializePoi(1000/2500)"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void QtDialogsTest::waitingForAnEndedRunShowsNothing()
{
    ToolRun run("/nonexistent/lumtra", "d");
    QVERIFY(!run.Start());
    ModalAnswerer answerer;
    QtDialogs dialogs;
    dialogs.WaitForTool(run, "x", false);
    QCOMPARE(answerer.progressDialogsSeen, 0);
}

QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"
