#ifndef FAROVI_CATEGORY_NAME_H
#define FAROVI_CATEGORY_NAME_H

#include <QByteArray>
#include <QString>

// Two names stand for one category when they differ only in letter case or
// in how their accented letters are stored (composed, as typed; decomposed,
// as some systems store names): "Praias", "praias" and "PRAIAS" are one.
bool SameCategoryName(const QString& a, const QString& b);

// The CSV file of the category typed (a name in the local encoding): the file
// of exactly that name with ".csv", else the one entry of the working
// directory whose name is the same once composed (a file unpacked from an
// archive of another system has its accented letters decomposed), else the
// name as typed, which then names no file.
QByteArray CategoryFileName(const QByteArray& typedName);

#endif
