#ifndef LUMTRA_PROCESS_OBJECTS_H
#define LUMTRA_PROCESS_OBJECTS_H

#include "db/ptr_list.h"
#include "db/record_database.h"
#include "records/poi_group.h"
#include "records/new_label_list.h"
#include "records/poi_label.h"

// The converter's process-wide state, constructed before main in this order
// and destroyed at exit in the reverse order: the label lists first, then the
// group list (each deleting its records), then the database, which closes.
// labelList holds the labels that d reads; newLabelList the ones that e
// makes, in their compact form, with their groups in groupList.
extern RecordDatabase database;
extern PtrList<PoiGroup> groupList;
extern PtrList<PoiLabel> labelList;
extern NewLabelList newLabelList;

#endif
