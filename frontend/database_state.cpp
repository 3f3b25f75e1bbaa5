#include "database_state.h"

#include <QCryptographicHash>
#include <QFile>

#include "platform/file_names.h"
#include "working_files.h"

DatabaseState DatabaseStateNow()
{
    DatabaseState state;
    state.stamp = StampOf(kDatabaseFile);
    state.journal = !ExistingFileNameAsTheToolFindsIt("igo.db-journal").isEmpty();
    QFile database(QFile::decodeName(ResolveFileName(kDatabaseFile)));
    if (state.stamp.present && database.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (hash.addData(&database))
            state.hash = hash.result();
    }
    return state;
}
