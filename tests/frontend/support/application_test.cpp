#include "application_test.h"

#include <QApplication>
#include <QFileInfo>
#include <QtTest>

#include "work_dir.h"

void ApplicationTest::initTestCase()
{
    QApplication::setApplicationName("Farovi");
    // The window closes at the end of many tests; the application goes on.
    QApplication::setQuitOnLastWindowClosed(false);
    if (neededTool == Tool::Built)
        QVERIFY2(QFileInfo(ToolPath()).isExecutable(), "LUMTRA_BIN names no built lumtra");
    PrepareTestCase();
}
