/*
 * Builds the index as a counting sort: counts the labels per group, sums the counts into start
 * positions, then places each label's index.
 */
#include "poi_tables/labels_by_group.h"

#include <cstddef>
#include <new>

#include "process_objects.h"

LabelsByGroup::~LabelsByGroup()
{
    delete[] first;
    delete[] order;
}

bool LabelsByGroup::Build()
{
    int32_t groups = groupList.Count();
    int32_t labels = labelList.Count();
    first = new (std::nothrow) int32_t[static_cast<size_t>(groups) + 1]();
    order = new (std::nothrow) int32_t[labels > 0 ? static_cast<size_t>(labels) : 1];
    if (first == nullptr || order == nullptr)
        return false;
    // Counted one entry up so that the sums become starts: labels of groups 1, 0, 1 give first 0,
    // 1, 2, then 0, 1, 3, and order 1, 0, 2.
    for (int32_t k = 0; k < labels; ++k) {
        int32_t group = labelList.At(k)->groupIndex;
        if (group >= 0 && group < groups)
            ++first[group + 1];
    }
    for (int32_t i = 0; i < groups; ++i)
        first[i + 1] += first[i];
    // A copy advances during placing, since Begin and End need the starts in first unchanged.
    int32_t* next = new (std::nothrow) int32_t[groups > 0 ? static_cast<size_t>(groups) : 1];
    if (next == nullptr)
        return false;
    for (int32_t i = 0; i < groups; ++i)
        next[i] = first[i];
    for (int32_t k = 0; k < labels; ++k) {
        int32_t group = labelList.At(k)->groupIndex;
        if (group >= 0 && group < groups)
            order[next[group]++] = k;
    }
    delete[] next;
    return true;
}
