#include <QApplication>

#include "form1.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_translations.h"
#include "texts.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    InstallQtTranslations(application);
    QtDialogs dialogs;
    TForm1 Form1(dialogs);
    Form1.show();
    return application.exec();
}
