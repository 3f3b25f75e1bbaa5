#ifndef FAROVI_QT_TRANSLATIONS_H
#define FAROVI_QT_TRANSLATIONS_H

class QCoreApplication;

// Installs Qt's own Portuguese texts (the buttons of its standard dialogs,
// "Cancelar" for "Cancel"), from Qt's translations directory or, where the
// program is deployed with its libraries (Windows), from "translations"
// beside the executable. European Portuguese is preferred; Brazilian has the
// same button texts and is the one Qt ships for its base module. False when
// none is found: Qt's English texts stay.
bool InstallQtTranslations(QCoreApplication& application);

#endif
