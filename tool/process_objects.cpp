#include "process_objects.h"

// Objects of one translation unit are constructed in the order of their
// definitions and destroyed in the reverse order, on every normal exit path
// (return from main or exit()).
RecordDatabase database;
PtrList<PoiGroup> groupList;
PtrList<PoiLabel> labelList;
NewLabelList newLabelList;
