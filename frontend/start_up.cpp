#include "start_up.h"

#include <QEvent>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "folder_lock.h"
#include "form1.h"
#include "platform/file_names.h"
#include "platform/user_dialogs.h"
#include "platform/working_folder.h"
#include "texts.h"
#include "working_files.h"

namespace {

// Ends a local event loop when the watched window is closed, which hides it.
// Minimizing it hides it too, but as the window system's own (spontaneous)
// event, which does not count.
class ClosingWatcher : public QObject {
public:
    ClosingWatcher(QWidget& window, QEventLoop& eventLoop) : loop(eventLoop) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop;
};

// After a run that never ended: its own KML file (decoded, cut or written in
// part) goes, unless it changed after the run last wrote its lock, which
// makes it the user's; the user's KML files that it had set aside are each
// put back when no file of the converter's "igo.kml" is there, and named.
void TidyUpAfterEarlierRun(UserDialogs& dialogs, const FolderLock& lock)
{
    if (lock.EarlierRunHadKml())
        EraseWorkingKmlOlderThan(lock.EarlierLockTime());
    for (const KmlCopy& copy : lock.LeftByEarlierRun()) {
        if (!QFileInfo::exists(QFile::decodeName(copy.copy)))
            continue;
        const bool putBack = ExistingFileNameAsTheToolFindsIt(kToolKmlFile).isEmpty() && PutBackKmlCopy(copy);
        dialogs.ShowMessage(QString::fromUtf8(putBack ? KmlCopyPutBackMessage : KmlCopyLeftMessage)
                                .arg(QFile::decodeName(copy.original), QFile::decodeName(copy.copy)));
    }
}

}  // namespace

int RunFarovi(UserDialogs& dialogs, const QByteArray& folderArgument, const QString& toolProgram)
{
    if (!folderArgument.isEmpty() && !EnterFolderOf(folderArgument)) {
        dialogs.ShowMessage(
            QString::fromUtf8(FolderNotFoundMessage).arg(FolderArgumentText(folderArgument)));
        return 1;
    }

    // Two front ends in one folder would cut, append to and encode one KML
    // file at once. The lock lives as long as the window; it is never taken
    // for stale by age, only when it names no live front end.
    FolderLock lock;
    FolderLock::Outcome taken = lock.Take();
    if (taken == FolderLock::Outcome::HeldElsewhere &&
        dialogs.AskYesNo(QString::fromUtf8(ForeignLockQuestion).arg(lock.OtherComputer())))
        taken = lock.Take(true);
    switch (taken) {
    case FolderLock::Outcome::Taken:
        break;
    case FolderLock::Outcome::HeldHere:
        dialogs.ShowMessage(QString::fromUtf8(AlreadyOpenMessage));
        return 1;
    case FolderLock::Outcome::HeldElsewhere:
        return 1;
    case FolderLock::Outcome::FolderReadOnly:
        dialogs.ShowMessage(ExistingFileNameAsTheToolFindsIt(kDatabaseFile).isEmpty()
                                ? QString::fromUtf8(FolderReadOnlyMessage)
                                      .arg(QDir::toNativeSeparators(QDir::currentPath()))
                                : QString::fromUtf8(DatabaseReadOnlyMessage));
        return 1;
    case FolderLock::Outcome::Failed:
        dialogs.ShowMessage(QString::fromUtf8(UpdatePreparationFailedMessage).arg(lock.Reason()));
        return 1;
    }
    TidyUpAfterEarlierRun(dialogs, lock);

    TForm1 form(dialogs);
    if (!toolProgram.isEmpty())
        form.SetToolProgram(toolProgram);
    form.SetFolderLock(&lock);
    QEventLoop loop;
    ClosingWatcher watcher(form, loop);
    form.show();
    if (form.isVisible())
        loop.exec();
    return 0;
}
