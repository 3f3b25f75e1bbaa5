#ifndef FAROVI_FILE_MOVE_OVER_H
#define FAROVI_FILE_MOVE_OVER_H

#include <QByteArray>
#include <QString>

// Gives the file from the name to, replacing a file of that name in one
// step: at every moment to names either the old file or the whole new one,
// never neither. Names go through ResolveFileName. On failure the files stay
// as they were and *reason receives the system's cause.
bool MoveFileOver(const QByteArray& from, const QByteArray& to, QString* reason);

#endif
