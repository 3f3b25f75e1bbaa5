#ifndef LUMTRA_POI_TABLES_LOAD_POI_TABLES_H
#define LUMTRA_POI_TABLES_LOAD_POI_TABLES_H

#include "db/db_result.h"

class LabelsByGroup;

// Reading the POI tables of the open database into groupList and labelList.

// Fill groupList / labelList from the open database: success, the database's
// failure, or StopReason::OutOfMemory when a record cannot be had.
DbResult LoadGroups();
DbResult LoadLabels();

// LoadGroups, then LoadLabels, both in one read transaction, so that groups
// and labels come from one state of the database (and the file is locked
// once, not per row); then byGroup built for the lists. Success, or the
// first failure (StopReason::OutOfMemory also when the index cannot be had),
// after a failed read with the transaction rolled back.
DbResult LoadPoiTables(LabelsByGroup* byGroup);

#endif
