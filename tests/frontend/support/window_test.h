#ifndef FAROVI_TESTS_WINDOW_TEST_H
#define FAROVI_TESTS_WINDOW_TEST_H

#include <QStringList>
#include <memory>

#include "application_test.h"
#include "form1.h"
#include "platform/qt_dialogs.h"
#include "scripted_dialogs.h"
#include "work_dir.h"

// The base of the test classes of the main window. Before each test function
// it makes a fresh working directory, dialogs answered from a script and the
// window on them, not shown yet: the test writes its files and its answers
// first, then shows it (ShowAndActivate). After the test function the window
// goes first, then the dialogs, then the directory, so that nothing is left
// for the next function, whatever the test ended with.
class WindowTest : public ApplicationTest {
    Q_OBJECT

protected:
    // With Tool::Built every window runs the converter of LUMTRA_BIN.
    explicit WindowTest(Tool tool = Tool::Any) : ApplicationTest(tool) {}

    std::unique_ptr<WorkDir> work;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TForm1> form;
    // Made only by OpenWindowOnRealDialogs.
    std::unique_ptr<QtDialogs> realDialogs;

    // The scripted dialogs of each new window; a derived class may give a
    // test double of its own.
    virtual std::unique_ptr<ScriptedDialogs> NewDialogs() const;
    // After each test function, before the window goes.
    virtual void CleanUpTest() {}

    // The program opened again in the same folder: the window and its
    // dialogs are dropped, and a new window comes on new scripted dialogs.
    void OpenNewWindow();
    // The window on the real dialogs instead, for a test that answers them
    // as a user does (ModalAnswerer).
    void OpenWindowOnRealDialogs();

private slots:
    // Qt Test calls init and cleanup around every test function.
    void init();
    void cleanup();

private:
    void MakeWindow(UserDialogs& on);
};

// Enters the categories named (with their count first) in the scripted
// dialogs and presses CONVERTER.
void EnterAndConvert(TForm1& form, ScriptedDialogs& dialogs, const QStringList& names);

#endif
