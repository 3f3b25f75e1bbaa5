#include "database_state.h"

#include <QCryptographicHash>
#include <QFile>

#include "platform/file_names.h"

DatabaseState DatabaseStateNow()
{
    DatabaseState state;
    state.stamp = StampOf("igo.db");
    state.journal = !ExistingFileNameAsTheToolFindsIt("igo.db-journal").isEmpty();
    QFile database(QFile::decodeName(ResolveFileName("igo.db")));
    if (state.stamp.present && database.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (hash.addData(&database))
            state.hash = hash.result();
    }
    return state;
}
