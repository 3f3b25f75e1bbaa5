/*
 * Builds the window and its dialogs anew for each test function and takes them down in reverse
 * order. The window is given its dialogs by reference, so it has to go before they are replaced or
 * deleted.
 */
#include "window_test.h"

#include <QPushButton>
#include <QtTest>

std::unique_ptr<ScriptedDialogs> WindowTest::NewDialogs() const
{
    return std::make_unique<ScriptedDialogs>();
}

void WindowTest::init()
{
    work = std::make_unique<WorkDir>();
    dialogs = NewDialogs();
    MakeWindow(*dialogs);
}

void WindowTest::cleanup()
{
    CleanUpTest();
    form.reset();
    realDialogs.reset();
    dialogs.reset();
    work.reset();
}

void WindowTest::OpenNewWindow()
{
    form.reset();
    dialogs = NewDialogs();
    MakeWindow(*dialogs);
}

void WindowTest::OpenWindowOnRealDialogs()
{
    form.reset();
    realDialogs = std::make_unique<QtDialogs>();
    MakeWindow(*realDialogs);
}

void WindowTest::MakeWindow(UserDialogs& on)
{
    form = std::make_unique<TForm1>(on);
    if (NeededTool() == Tool::Built)
        form->SetToolProgram(ToolPath());
}

void EnterAndConvert(TForm1& form, ScriptedDialogs& dialogs, const QStringList& names)
{
    // For two names the queue is "2" and then both names; it must be full before Button3 is
    // clicked.
    dialogs.Type(QString::number(names.size()));
    for (const QString& name : names)
        dialogs.Type(name);
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
}
