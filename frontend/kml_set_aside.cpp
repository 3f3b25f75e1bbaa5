/*
 * Moves KML files that could be read as "igo.kml" to dated copy names, moves them back, or erases
 * them. Setting aside and both ways of erasing work on the same list of spellings in the current
 * directory, so that directory must not change between setting aside and putting back.
 */
#include "kml_set_aside.h"
#include "working_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace {

// The entries of the working directory that the converter takes for
// "igo.kml": every spelling of it, letter case ignored.
QList<QByteArray> KmlSpellings()
{
    QList<QByteArray> spellings;
    const QStringList entries =
        QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(QLatin1String(kToolKmlFile), Qt::CaseInsensitive) == 0)
            spellings.append(QFile::encodeName(entry));
    }
    return spellings;
}

}  // namespace

QByteArray FreeCopyName(const QDateTime& when)
{
    const QByteArray stem = "igo-" + when.toString(QStringLiteral("yyyyMMdd-HHmmss")).toLatin1();
    QByteArray name = stem + ".kml";
    // The name is only found free, not reserved. If "igo-20270102-092000.kml" exists,
    // "igo-20270102-092000-2.kml" is tried next.
    for (int number = 2; QFileInfo::exists(QFile::decodeName(name)); ++number)
        name = stem + "-" + QByteArray::number(number) + ".kml";
    return name;
}

bool SetAsideKmlFiles(const QDateTime& when, QList<KmlCopy>* copies, QString* reason)
{
    copies->clear();
    for (const QByteArray& spelling : KmlSpellings()) {
        // The name is chosen after the previous file was moved, so a second spelling set aside at
        // the same moment sees the first copy and gets "-2".
        const KmlCopy copy{spelling, FreeCopyName(when)};
        QFile file(QFile::decodeName(spelling));
        // The member rename is used, not the static one, so that errorString can give the cause.
        if (!file.rename(QFile::decodeName(copy.copy))) {
            *reason = QFile::decodeName(spelling) + QStringLiteral(": ") + file.errorString();
            for (const KmlCopy& moved : *copies)
                PutBackKmlCopy(moved);
            // After a failure the caller gets an empty list, never a partial one.
            copies->clear();
            return false;
        }
        copies->append(copy);
    }
    return true;
}

void EraseWorkingKml()
{
    for (const QByteArray& spelling : KmlSpellings())
        QFile::remove(QFile::decodeName(spelling));
}

void EraseWorkingKmlOlderThan(const QDateTime& when)
{
    for (const QByteArray& spelling : KmlSpellings()) {
        const QString name = QFile::decodeName(spelling);
        // A file changed exactly at when is removed too; one changed later stays.
        if (QFileInfo(name).lastModified() <= when)
            QFile::remove(name);
    }
}

bool PutBackKmlCopy(const KmlCopy& copy)
{
    // QFile::rename replaces no file: a file of the original name that came
    // meanwhile stays, and so does the copy.
    return QFile::rename(QFile::decodeName(copy.copy), QFile::decodeName(copy.original));
}
