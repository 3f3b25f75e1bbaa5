#ifndef LUMTRA_POI_TABLES_SERIALIZE_RECORDS_H
#define LUMTRA_POI_TABLES_SERIALIZE_RECORDS_H

#include "db/db_result.h"

class PoiGroup;
class PoiLabel;

// Writing the encode's records, groupList and newLabelList, into the POI
// tables of the open database.

// One record as its row: deleted when its flags hold 4 (and it has a row),
// updated when it has a row, else inserted, its new ROWID kept in rowId.
// Success, or the database's result code.
DbResult SerializeGroup(PoiGroup* group);
DbResult SerializePoi(PoiLabel* label);

// Every record of the list in order, each inserted as a new row: the groups
// of groupList, their ROWIDs kept in rowId (they have no row yet and no delete
// flag, as the encode builds them), and the labels of newLabelList, with a
// progress line every 1000 labels. Neither opens a transaction: the caller's
// one holds them.
// Success, the database's first failure, or StopReason::Interrupted.
DbResult SerializeAllGroups();
DbResult SerializeAllPois();

// Replaces both POI tables by the lists in one transaction: drop, create,
// every group, every label, commit. On the first failure the transaction is
// rolled back and igo.db read again, so that it is whole before the program
// ends. Success, the failure, or StopReason::Interrupted.
DbResult WritePoiTables();

#endif
