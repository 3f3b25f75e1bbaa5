#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QStringList>

#include "folder_lock.h"
#include "form1.h"
#include "platform/user_dialogs.h"
#include "texts.h"

void TForm1::EndRun()
{
    endingByItself = true;
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!endingByItself && !stored && CategoryCount > 0 &&
        !dialogs.AskYesNo(QString::fromUtf8(LeaveQuestion))) {
        event->ignore();
        return;
    }
    LeaveFiles();
    QWidget::closeEvent(event);
}

bool TForm1::SetAsideUserKml()
{
    QString reason;
    if (!SetAsideKmlFiles(QDateTime::currentDateTime(), &kmlCopies, &reason)) {
        dialogs.ShowMessage(QString::fromUtf8(UpdatePreparationFailedMessage).arg(reason));
        return false;
    }
    RecordInLock();
    return true;
}

void TForm1::LeaveFiles()
{
    if (filesLeft)
        return;
    filesLeft = true;
    // The user's own files are all aside: every KML file that the converter
    // could read is this run's. Once stored, the database holds its points;
    // otherwise it is unchanged, and a cut or written file would be taken
    // for it by the next run or by hand.
    if (kmlOfThisRun)
        EraseWorkingKml();
    if (!stored) {
        for (const KmlCopy& copy : kmlCopies)
            PutBackKmlCopy(copy);
    }
    kmlOfThisRun = false;
    kmlCopies.clear();
    RecordInLock();
}

void TForm1::RecordInLock()
{
    if (lock != nullptr)
        lock->Record(kmlCopies, kmlOfThisRun);
}

QString TForm1::CopiesKeptLines() const
{
    QStringList lines;
    for (const KmlCopy& copy : kmlCopies) {
        lines.append(QString::fromUtf8(KmlCopyKeptLine)
                         .arg(QFile::decodeName(copy.original), QFile::decodeName(copy.copy)));
    }
    return lines.join(QLatin1Char('\n'));
}
