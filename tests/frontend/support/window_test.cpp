#include "window_test.h"

#include <QApplication>

void WindowTest::initTestCase()
{
    QApplication::setApplicationName("Farovi");
    // The window closes at the end of many tests; the application goes on.
    QApplication::setQuitOnLastWindowClosed(false);
}

void WindowTest::init()
{
    work = std::make_unique<WorkDir>();
    dialogs = std::make_unique<ScriptedDialogs>();
    form = std::make_unique<TForm1>(*dialogs);
}

void WindowTest::cleanup()
{
    form.reset();
    dialogs.reset();
    work.reset();
}
