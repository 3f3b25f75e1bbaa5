#ifndef FAROVI_TESTS_WINDOW_TEST_H
#define FAROVI_TESTS_WINDOW_TEST_H

#include <QObject>
#include <memory>

#include "form1.h"
#include "scripted_dialogs.h"
#include "work_dir.h"

// The base of the test classes of the main window. Before each test function
// it makes a fresh working directory, dialogs answered from a script and the
// window on them, not shown yet: the test writes its files and its answers
// first, then shows it (ShowAndActivate). After the test function the window
// goes first, then the dialogs, then the directory, so that nothing is left
// for the next function, whatever the test ended with.
class WindowTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<WorkDir> work;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TForm1> form;

private slots:
    // Qt Test calls initTestCase before the first test function of the
    // derived class, init and cleanup around every one.
    void initTestCase();
    void init();
    void cleanup();
};

#endif
