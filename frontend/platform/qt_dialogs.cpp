#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/tool_run.h"

namespace {

constexpr int InputLimit = 255;

void ShowMessageBox(QMessageBox::Icon icon, const QString& text)
{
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

// The busy indicator: it cannot be dismissed while the tool runs and goes
// away by itself when the tool ends.
class ToolProgressDialog : public QDialog {
public:
    ToolProgressDialog(ToolRun& run, const QString& label, bool showOutput)
        : QDialog(QApplication::activeWindow(),
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
          run(run)
    {
        setObjectName(QStringLiteral("toolProgressDialog"));
        setWindowTitle(QGuiApplication::applicationDisplayName());
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* caption = new QLabel(label, this);
        caption->setTextFormat(Qt::PlainText);
        layout->addWidget(caption);
        auto* busy = new QProgressBar(this);
        busy->setRange(0, 0);
        layout->addWidget(busy);
        if (showOutput) {
            output = new QPlainTextEdit(this);
            output->setObjectName(QStringLiteral("toolOutput"));
            output->setReadOnly(true);
            output->setMinimumSize(420, 160);
            for (const QString& line : run.OutputLines())
                output->appendPlainText(line);
            layout->addWidget(output);
            connect(&run, &ToolRun::lineRead, output, &QPlainTextEdit::appendPlainText);
        }
        connect(&run, &ToolRun::finished, this, &QDialog::accept);
    }

    void reject() override
    {
        if (!run.IsRunning())
            QDialog::reject();
    }

private:
    ToolRun& run;
    QPlainTextEdit* output = nullptr;
};

}  // namespace

void QtDialogs::ShowMessage(const QString& text)
{
    ShowMessageBox(QMessageBox::NoIcon, text);
}

void QtDialogs::ShowError(const QString& text)
{
    ShowMessageBox(QMessageBox::Critical, text);
}

QString QtDialogs::InputBox(const QString& caption, const QString& prompt,
                            const QString& defaultText)
{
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
    field->setMaxLength(InputLimit);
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

    dialog.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
    if (dialog.exec() != QDialog::Accepted)
        return defaultText;
    return field->text();
}

void QtDialogs::WaitForTool(ToolRun& run, const QString& label, bool showOutput)
{
    if (!run.IsRunning())
        return;
    ToolProgressDialog dialog(run, label, showOutput);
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
    QPushButton* yes = box.addButton(QString::fromUtf8("Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QString::fromUtf8("Não"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == yes;
}
