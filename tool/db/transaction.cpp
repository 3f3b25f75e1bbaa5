#include "db/transaction.h"

#include "db/record_database.h"

int Transaction::Begin()
{
    // Armed even when the begin fails: RecordDatabase::Rollback then runs no
    // statement but keeps the failure's text, which a read of the schema
    // before the report would replace.
    armed = true;
    return target.BeginTransaction();
}

int Transaction::Commit()
{
    int code = target.Commit();
    if (code == 0)
        armed = false;
    return code;
}

void Transaction::Rollback()
{
    if (!armed)
        return;
    armed = false;
    // The library may already have rolled back (a full disk does);
    // RecordDatabase::Rollback then does nothing.
    target.Rollback();
}
