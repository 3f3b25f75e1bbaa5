#ifndef FAROVI_TESTS_APPLICATION_TEST_H
#define FAROVI_TESTS_APPLICATION_TEST_H

#include <QObject>

// The base of the front end's test classes: the application set-up that
// every one of them needs before its first test function.
class ApplicationTest : public QObject {
    Q_OBJECT

protected:
    // Built: the test case runs the real converter, so LUMTRA_BIN must name
    // a built one; Any: its tests bring their own (or none).
    enum class Tool { Any, Built };

    explicit ApplicationTest(Tool tool = Tool::Any) : neededTool(tool) {}

    Tool NeededTool() const { return neededTool; }

    // More set-up of the whole test case, after the application's. A failed
    // check in it fails initTestCase, and no test function runs.
    virtual void PrepareTestCase() {}

private slots:
    // Qt Test calls initTestCase before the first test function of the
    // derived class.
    void initTestCase();

private:
    const Tool neededTool;
};

#endif
