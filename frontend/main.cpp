/*
 * Creates the application object before the translations and dialogs that depend on it, then
 * returns RunFarovi's result as the exit code.
 */
#include <QApplication>

#include "platform/qt_dialogs.h"
#include "platform/qt_translations.h"
#include "platform/working_folder.h"
#include "start_up.h"
#include "texts.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    InstallQtTranslations(application);
    QtDialogs dialogs;
    return RunFarovi(dialogs, FolderArgument(argc, argv));
}
