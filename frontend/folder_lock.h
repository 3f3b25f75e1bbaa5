#ifndef FAROVI_FOLDER_LOCK_H
#define FAROVI_FOLDER_LOCK_H

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "kml_set_aside.h"

// "farovi.lock": the mark of a folder in use by a running front end, the same
// on every system. Its lines (UTF-8, line feeds) are the process id, "Farovi",
// the computer's name, then one line "<copy><TAB><original>" for each KML
// file of the user's that the run has set aside, and "<TAB>igo.kml" once the
// run has a KML file of its own in the folder, so that the next start can
// tidy up after a run that never ended (a crash, a power cut). The run
// rewrites the lock after each change to its KML file: a KML file no newer
// than the lock is the run's, a newer one the user's. The first three lines
// are those of the lock files that earlier versions left.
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
    // Writes the copies set aside so far, and whether the run has a KML file
    // of its own, into the lock; false when it could not be written (the run
    // goes on: the lock only helps a later start).
    bool Record(const QList<KmlCopy>& copies, bool ownKml);

    QString OtherComputer() const { return otherComputer; }
    QString Reason() const { return reason; }
    // The copies named by a lock that this one took over.
    const QList<KmlCopy>& LeftByEarlierRun() const { return leftBefore; }
    // That lock said its run had a KML file of its own; when it was last
    // written.
    bool EarlierRunHadKml() const { return ownKmlBefore; }
    QDateTime EarlierLockTime() const { return lockTimeBefore; }

private:
    bool Create();
    QByteArray Content(const QList<KmlCopy>& copies, bool ownKml) const;

    bool taken = false;
    QString otherComputer;
    QString reason;
    QList<KmlCopy> leftBefore;
    bool ownKmlBefore = false;
    QDateTime lockTimeBefore;
};

#endif
