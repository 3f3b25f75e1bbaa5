#ifndef FAROVI_WORKING_FOLDER_H
#define FAROVI_WORKING_FOLDER_H

#include <QByteArray>
#include <QString>

// The program's one optional argument (argv as the application object left
// it, without the toolkit's own options) as the file system names it: the
// bytes of argv elsewhere, so that a name that is not valid in the locale's
// encoding still opens; on Windows the UTF-8 of the Unicode command line.
// Empty when there is none; further arguments are not looked at.
QByteArray FolderArgument(int argc, char* argv[]);

// The argument as FolderArgument gave it, as text for a message.
QString FolderArgumentText(const QByteArray& argument);

// Makes the folder named the working directory; a name that is a file stands
// for the folder that holds it (what a file manager hands over when a CSV
// file is opened with the program). False when name names nothing or the
// change fails; then the working directory stays.
bool EnterFolderOf(const QByteArray& name);

#endif
