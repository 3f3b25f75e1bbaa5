#include "start_up.h"

#include <QEvent>
#include <QEventLoop>
#include <QLockFile>

#include "form1.h"
#include "platform/user_dialogs.h"
#include "platform/working_folder.h"
#include "texts.h"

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
    // for stale by age, only when its process is gone.
    QLockFile lock(QString::fromLatin1(FolderLockName));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
        dialogs.ShowMessage(QString::fromUtf8(AlreadyOpenMessage));
        return 1;
    }

    TForm1 form(dialogs);
    if (!toolProgram.isEmpty())
        form.SetToolProgram(toolProgram);
    QEventLoop loop;
    ClosingWatcher watcher(form, loop);
    form.show();
    if (form.isVisible())
        loop.exec();
    return 0;
}
