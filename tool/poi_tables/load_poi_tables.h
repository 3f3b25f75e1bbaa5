#ifndef LUMTRA_POI_TABLES_LOAD_POI_TABLES_H
#define LUMTRA_POI_TABLES_LOAD_POI_TABLES_H

// Reading the POI tables of the open database into groupList and labelList.

// Fill groupList / labelList from the open database. 0 on success, else the
// database result code of the failure.
int LoadGroups();
int LoadLabels();

class LabelsByGroup;

// LoadGroups, then LoadLabels, both in one read transaction, so that groups
// and labels come from one state of the database (and the file is locked
// once, not per row); then byGroup built for the lists. 0, or the result of
// the first failure (SQLITE_NOMEM when the index cannot be had), after a
// failed read with the transaction rolled back.
int LoadPoiTables(LabelsByGroup* byGroup);

#endif
