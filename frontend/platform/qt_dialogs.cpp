/*
 * Shows the front end's messages, questions, text input and tool progress as application-modal Qt
 * dialogs, each call blocking until it is answered or the tool has ended. Messages share one
 * helper, and the two warnings that offer to go on share another. The progress dialog is driven by
 * the signals of the ToolRun, which fill its bar and output and finally close it. The review is
 * handed to ExecReviewWindow, so its window is not built here.
 */
#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/busy_cursor.h"
#include "platform/platform_texts.h"
#include "platform/tool_run.h"

namespace {

constexpr int kInputLimit = 255;

void ShowMessageBox(QMessageBox::Icon icon, const QString& text)
{
    // Lives until the function returns, so the normal pointer holds for as long as the box is
    // open, even when a BusyCursor is active further up.
    const NormalCursor pointer;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setIcon(icon);
    // Names typed by the user go into some messages: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

// The progress of one run: the label, a bar that is busy until the encoder
// reports its first points and then shows how many of them are written, the
// tool's output lines (the last ToolRun::kMaxKeptLines) and "Cancelar". Cancel,
// Esc and the close button stop the tool; the dialog stays until the tool
// has ended, and goes away by itself then.
class ToolProgressDialog : public QDialog {
public:
    // Builds the widgets first and connects the run's signals after them. The run is held by
    // reference and must outlive the dialog. The receivers are the dialog and its child, so the
    // connections end with it and the run may go on emitting afterwards.
    ToolProgressDialog(ToolRun& toolRun, const QString& label, bool showOutput)
        : QDialog(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint |
                                                    Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
          run(toolRun)
    {
        setObjectName(QStringLiteral("toolProgressDialog"));
        setWindowTitle(QGuiApplication::applicationDisplayName());
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* caption = new QLabel(label, this);
        caption->setTextFormat(Qt::PlainText);
        layout->addWidget(caption);
        progressLine = new QLabel(this);
        progressLine->setObjectName(QStringLiteral("toolProgressLine"));
        progressLine->setTextFormat(Qt::PlainText);
        progressLine->hide();
        layout->addWidget(progressLine);
        bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("toolProgressBar"));
        // An empty range makes QProgressBar show a moving busy indicator instead of a percentage.
        bar->setRange(0, 0);
        layout->addWidget(bar);
        if (showOutput) {
            output = new QPlainTextEdit(this);
            output->setObjectName(QStringLiteral("toolOutput"));
            output->setReadOnly(true);
            output->setMaximumBlockCount(ToolRun::kMaxKeptLines);
            output->setMinimumSize(420, 160);
            // Lines read before the dialog existed are copied here; later ones arrive through
            // lineRead, connected below.
            for (const QString& line : run.OutputLines())
                output->appendPlainText(line);
            layout->addWidget(output);
            connect(&run, &ToolRun::lineRead, output, &QPlainTextEdit::appendPlainText);
        }
        cancel = new QPushButton(QString::fromUtf8(PlatformTexts::kCancelButton), this);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then stop
        // the tool by accident.
        cancel->setAutoDefault(false);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        connect(cancel, &QPushButton::clicked, this, &ToolProgressDialog::reject);
        connect(&run, &ToolRun::pointsWritten, this, &ToolProgressDialog::ShowPointsWritten);
        // The normal way out: the end of the run closes the dialog, also after a cancel, when
        // reject has only asked the tool to stop.
        connect(&run, &ToolRun::finished, this, &QDialog::accept);
    }

    // Esc, the close button and "Cancelar".
    void reject() override
    {
        // With the run already over there is nothing to stop, and finished may not come again to
        // close the dialog, so it closes directly.
        if (!run.IsRunning()) {
            QDialog::reject();
            return;
        }
        // The dialog stays open after this. Only the button is disabled: Esc still gets here, so
        // Stop can be called more than once in a run.
        cancel->setEnabled(false);
        run.Stop();
    }

private:
    void ShowPointsWritten(int written, int total)
    {
        // The first report ends the busy display: 250 of 1000 points shows as 25%. A total of 0
        // would leave the bar in its busy state.
        bar->setRange(0, total);
        bar->setValue(written);
        progressLine->setText(QString::fromUtf8(PlatformTexts::kPointsWritten).arg(written).arg(total));
        progressLine->show();
    }

    ToolRun& run;
    QLabel* progressLine = nullptr;
    QProgressBar* bar = nullptr;
    // Null when the dialog was opened without output.
    QPlainTextEdit* output = nullptr;
    QPushButton* cancel = nullptr;
};

// A warning with two buttons: goOnCaption and "Cancelar", which also answers
// Esc and closing the box. True when goOnCaption was pressed.
bool AskGoOnOrStop(const QString& text, const QString& objectName, const char* goOnCaption, bool goOnIsDefault)
{
    const NormalCursor pointer;
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(objectName);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    QPushButton* goOn = box.addButton(QString::fromUtf8(goOnCaption), QMessageBox::AcceptRole);
    QPushButton* stop = box.addButton(QString::fromUtf8(PlatformTexts::kCancelButton), QMessageBox::RejectRole);
    // The caller chooses what a plain Enter does, while Esc means stop in either case.
    box.setDefaultButton(goOnIsDefault ? goOn : stop);
    box.setEscapeButton(stop);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Esc and closing the box count as a press of the escape button, so both give false.
    return box.clickedButton() == goOn;
}

}  // namespace

void QtDialogs::ShowMessage(const QString& text)
{
    ShowMessageBox(QMessageBox::NoIcon, text);
}

void QtDialogs::ShowError(const QString& text)
{
    ShowMessageBox(QMessageBox::Critical, text);
}

// Returns the text of the field after OK, even an empty one, and defaultText after Cancel, Esc or
// closing. The caller therefore cannot tell a cancel from an OK with the text unchanged.
QString QtDialogs::InputBox(const QString& caption, const QString& prompt,
                            const QString& defaultText)
{
    const NormalCursor pointer;
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("inputBox"));
    dialog.setWindowTitle(caption);
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt, &dialog);
    label->setObjectName(QStringLiteral("prompt"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("field"));
    // Set before the text, so a longer default is cut in the field: of 300 characters 255 can be
    // edited and accepted, while a cancel still returns all 300.
    field->setMaxLength(kInputLimit);
    field->setText(defaultText);
    field->selectAll();
    field->setMinimumWidth(260);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    field->setFocus();

    // The size has to be settled first, because the centring below is computed from the frame's
    // width and height.
    dialog.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
    // exec runs its own event loop. The dialog and its children live on until the function
    // returns, so the field can still be read afterwards.
    if (dialog.exec() != QDialog::Accepted)
        return defaultText;
    return field->text();
}

// Returns at once when the tool is not running, without flashing a dialog; otherwise it comes back
// only after the tool has ended.
void QtDialogs::WaitForTool(ToolRun& run, const QString& label, bool showOutput)
{
    if (!run.IsRunning())
        return;
    const NormalCursor pointer;
    ToolProgressDialog dialog(run, label, showOutput);
    // Should exec return while the tool still runs, the dialog is shown again, so callers may rely
    // on the run being over.
    while (run.IsRunning())
        dialog.exec();
}

bool QtDialogs::AskYesNo(const QString& text)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setIcon(QMessageBox::Question);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    QPushButton* yes = box.addButton(QString::fromUtf8(PlatformTexts::kYesButton), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QString::fromUtf8(PlatformTexts::kNoButton), QMessageBox::NoRole);
    // "No" answers both Enter and Esc, so only a deliberate press of "Yes" gives true. For the
    // question asked on leaving, this means that the window stays open.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == yes;
}

bool QtDialogs::ReviewPoints(const ReviewData& data)
{
    const NormalCursor pointer;
    return ExecReviewWindow(data, QApplication::activeWindow());
}

bool QtDialogs::AskContinue(const QString& text)
{
    // Continuing is the default button, so Enter goes on.
    return AskGoOnOrStop(text, QStringLiteral("continueBox"), PlatformTexts::kContinueButton, true);
}

bool QtDialogs::AskRetry(const QString& text)
{
    // Here "Cancelar" is the default, so Enter does not repeat the failed step; retrying takes a
    // deliberate press.
    return AskGoOnOrStop(text, QStringLiteral("retryBox"), PlatformTexts::kRetryButton, false);
}
