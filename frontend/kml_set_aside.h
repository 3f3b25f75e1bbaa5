#ifndef FAROVI_KML_SET_ASIDE_H
#define FAROVI_KML_SET_ASIDE_H

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// A KML file of the user's, moved out of the way of the decoder and of the
// KML that the front end writes, under a name that no program of the system
// reads.
struct KmlCopy {
    QByteArray original;  // "igo.kml", or the spelling it had
    QByteArray copy;      // "igo-20270102-092000.kml"
};

// "igo-<AAAAMMDD-hhmmss>.kml" for the moment given; when a file of that name
// exists, "-2", "-3", ... before ".kml".
QByteArray FreeCopyName(const QDateTime& when);

// Moves every file that the converter could read as "igo.kml" (on a file
// system that tells letter case apart, each spelling) to a free copy name;
// *copies receives what was moved. False, with *reason, when one could not
// be moved; those moved before are put back then.
bool SetAsideKmlFiles(const QDateTime& when, QList<KmlCopy>* copies, QString* reason);

// Every KML file that the converter could read as "igo.kml" is removed: what
// the front end decoded, cut or wrote, once the user's files are aside.
void EraseWorkingKml();

// Removes every KML file that the converter could read as "igo.kml" and
// that was last changed no later than when.
void EraseWorkingKmlOlderThan(const QDateTime& when);

// Gives the copy its original name back, unless a file of that name is
// there; false then, or when the rename failed.
bool PutBackKmlCopy(const KmlCopy& copy);

#endif
