#ifndef FAROVI_PROCESS_ALIVE_H
#define FAROVI_PROCESS_ALIVE_H

#include <QtGlobal>

// True when a process of that id runs on this computer (also one of another
// user's, which this program may not signal). An id of 0 or below is none.
bool ProcessRunning(qint64 processId);

#endif
