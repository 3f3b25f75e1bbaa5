#include "window_test.h"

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
