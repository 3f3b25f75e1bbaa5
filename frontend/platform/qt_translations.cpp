/*
 * Tries each translation name in both directories and installs the first that loads.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallQtTranslations(QCoreApplication& application)
{
    const QStringList directories{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const char* name : {"qtbase_pt_PT", "qtbase_pt", "qtbase_pt_BR"}) {
        for (const QString& directory : directories) {
            // The translator must outlive this call, because the application keeps using it; as
            // its parent, the application deletes it. One that fails is deleted at once.
            auto* translator = new QTranslator(&application);
            if (translator->load(QString::fromLatin1(name), directory) && application.installTranslator(translator))
                return true;
            delete translator;
        }
    }
    return false;
}
