#ifndef FAROVI_START_UP_H
#define FAROVI_START_UP_H

#include <QByteArray>
#include <QString>

class UserDialogs;

// The name of the lock file that marks a folder as in use by a running
// front end.
inline constexpr char kFolderLockName[] = "farovi.lock";

// The program's run once the application object exists: enters the folder
// named by folderArgument (none: the working directory stays), takes the
// folder's lock, shows the main window and runs until it closes. A folder
// that cannot be entered, or one in use by another running front end, gets
// its message and ends the run before any file is touched. toolProgram, when
// not empty, is the converter to run instead of the one found by default.
// Returns the program's exit code.
int RunFarovi(UserDialogs& dialogs, const QByteArray& folderArgument,
              const QString& toolProgram = QString());

#endif
