/*
 * Answers modal dialogs while the code under test is blocked inside them. A timer keeps running in
 * the dialog's own event loop and calls Poll, which looks at the active modal widget and gives it
 * to the next handler in the queue, so handlers must be queued in the order the dialogs will
 * appear. The progress dialog is only observed and uses up no handler. The functions at the end
 * build the usual handlers.
 */
#include "modal_answerer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

namespace {
// Set on a dialog once it has been dealt with, since the timer finds the same dialog again at
// every tick.
const char* const AnsweredProperty = "modalAnswererSeen";
}

ModalAnswerer::ModalAnswerer()
{
    connect(&timer, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer.start(10);
}

void ModalAnswerer::Poll()
{
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible())
        return;
    if (dialog->objectName() == QLatin1String("toolProgressDialog")) {
        if (!dialog->property(AnsweredProperty).toBool()) {
            dialog->setProperty(AnsweredProperty, true);
            ++progressDialogsSeen;
        }
        // Taken at every tick, so the list shows how the output grew and can hold the same text
        // several times.
        if (auto* output = dialog->findChild<QPlainTextEdit*>())
            progressTexts.append(output->toPlainText());
        if (whileProgress)
            whileProgress(dialog);
        return;
    }
    if (dialog->property(AnsweredProperty).toBool() || handlers.isEmpty())
        return;
    // Marked before the handler runs: simulated keys can process events, and a tick in between
    // would otherwise spend the next handler on this dialog.
    dialog->setProperty(AnsweredProperty, true);
    titles.append(dialog->windowTitle());
    const Handler handler = handlers.takeFirst();
    handler(dialog);
    // A failed check inside the handler must not leave the test hanging in
    // the dialog.
    if (QTest::currentTestFailed() && dialog->isVisible())
        dialog->close();
}

ModalAnswerer::Handler PressOk(QString* text)
{
    return [text](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box == nullptr)
            return;
        if (text != nullptr)
            *text = box->text();
        // The text is read before this click, which ends the dialog.
        box->button(QMessageBox::Ok)->click();
    };
}

ModalAnswerer::Handler TypeAndEnter(const QString& answer)
{
    // The answer is copied into the handler, which runs long after this function has returned.
    // Pointers passed to the other builders must stay valid until then.
    return [answer](QWidget* dialog) {
        auto* field = dialog->findChild<QLineEdit*>();
        if (field == nullptr)
            return;
        QTest::keyClicks(field, answer);
        QTest::keyClick(field, Qt::Key_Return);
    };
}

ModalAnswerer::Handler PressReviewButton(bool store, QString* heading)
{
    return [store, heading](QWidget* dialog) {
        // Another dialog in its place fails the test instead of waiting forever.
        if (dialog->objectName() != QLatin1String("reviewDialog")) {
            QTest::qFail("the dialog is not the review", __FILE__, __LINE__);
            dialog->close();
            return;
        }
        if (heading != nullptr) {
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("reviewHeading")))
                *heading = label->text();
        }
        auto* button = dialog->findChild<QPushButton*>(store ? QStringLiteral("storeButton")
                                                             : QStringLiteral("backButton"));
        if (button != nullptr)
            button->click();
    };
}

ModalAnswerer::Handler PressKey(int key, QString* text, QStringList* buttons)
{
    return [key, text, buttons](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box == nullptr)
            return;
        if (text != nullptr)
            *text = box->text();
        if (buttons != nullptr) {
            // The texts are collected before the key is sent, because the key may close the box.
            for (const QAbstractButton* button : box->buttons())
                buttons->append(button->text());
        }
        QTest::keyClick(box, Qt::Key(key));
    };
}
