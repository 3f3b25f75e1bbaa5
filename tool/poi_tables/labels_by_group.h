#ifndef LUMTRA_POI_TABLES_LABELS_BY_GROUP_H
#define LUMTRA_POI_TABLES_LABELS_BY_GROUP_H

#include <cstdint>

// The positions in labelList of each group's labels, in list order: walking
// the whole list once per group would take groups times labels steps. Labels
// whose group index is not one of groupList's belong to no group.
class LabelsByGroup {
public:
    LabelsByGroup() : first(nullptr), order(nullptr) {}
    ~LabelsByGroup();
    LabelsByGroup(const LabelsByGroup&) = delete;
    LabelsByGroup& operator=(const LabelsByGroup&) = delete;

    // Indexes groupList and labelList as they are now. False when memory for
    // the index cannot be had.
    bool Build();

    // The positions from Begin(group) up to End(group) hold the group's labels.
    int32_t Begin(int32_t group) const { return first[group]; }
    int32_t End(int32_t group) const { return first[group + 1]; }
    // The labelList index of the label at position.
    int32_t At(int32_t position) const { return order[position]; }

private:
    int32_t* first;  // groups + 1 entries: where each group's run begins in order
    int32_t* order;
};

#endif
