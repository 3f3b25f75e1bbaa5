#ifndef FAROVI_TESTS_READ_ONLY_H
#define FAROVI_TESTS_READ_ONLY_H

#include <QString>

// A file or folder that may not be changed while the object lives: its write
// permission taken away, and, for root (who writes regardless of
// permissions), the immutable attribute set with chattr, which binds root
// too where the file system has it. Active() says whether either took
// effect; the state before is restored at the end, so that the temporary
// folder can be removed.
class ReadOnly {
public:
    explicit ReadOnly(const QString& path);
    ~ReadOnly();
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

    bool Active() const { return active; }

private:
    QString path;
    bool immutable = false;
    bool active = false;
};

// Why a test of a read-only file cannot run here; empty when it can.
QString ReadOnlySkipReason(const ReadOnly& readOnly);

#endif
