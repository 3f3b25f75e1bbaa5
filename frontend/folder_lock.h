#ifndef FAROVI_FOLDER_LOCK_H
#define FAROVI_FOLDER_LOCK_H

#include <QByteArray>
#include <QList>
#include <QString>

#include "kml_set_aside.h"

// "farovi.lock": the mark of a folder in use by a running front end, the same
// on every system. Its lines (UTF-8, line feeds) are the process id, "Farovi",
// the computer's name, then one line "<copy><TAB><original>" for each KML
// file of the user's that the run has set aside, so that the next start can
// name what a run that never ended (a crash, a power cut) left aside. The
// first three lines are those of the lock files that earlier versions left.
// A lock names a live front end only when its computer is this one and its
// process still runs; every other lock of this computer (empty, unreadable,
// of a process that has ended) is taken over. One of another computer (a
// folder shared over the network) is taken over only when the user says so.
class FolderLock {
public:
    enum class Outcome {
        Taken,           // the folder is this run's
        HeldHere,        // a running front end on this computer has it
        HeldElsewhere,   // the lock names another computer: OtherComputer()
        FolderReadOnly,  // no file can be made in the folder
        Failed,          // the lock is there and cannot be replaced: Reason()
    };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // A lock taken is removed.
    ~FolderLock();

    // Takes the folder unless a live front end has it. With takeForeign, a
    // lock of another computer is taken over too.
    Outcome Take(bool takeForeign = false);
    // Writes the copies set aside so far into the lock; false when it could
    // not be written (the run goes on: the lock only helps a later start).
    bool Record(const QList<KmlCopy>& copies);

    QString OtherComputer() const { return otherComputer; }
    QString Reason() const { return reason; }
    // The copies named by a lock that this one took over.
    const QList<KmlCopy>& LeftByEarlierRun() const { return leftBefore; }

private:
    bool Create();
    QByteArray Content(const QList<KmlCopy>& copies) const;

    bool taken = false;
    QString otherComputer;
    QString reason;
    QList<KmlCopy> leftBefore;
};

#endif
