#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "records/new_label_list.h"

// The list allocates only with the nothrow forms of new; these replacements
// refuse every allocation while refusing is set.
namespace {
bool refusing = false;
}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (refusing)
        return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (refusing)
        return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

// A label that needs a new block when none can be had is not stored, still
// reports its cut texts (the walk prints their warnings before the failure),
// and leaves the labels before it whole; a label that fits the last block
// needs no allocation.
TEST(NewLabelListMemory, RefusedBlockStoresNothingAndKeepsTheLabelsBefore)
{
    NewLabelList list;
    refusing = true;
    NewLabelList::Added first = list.Add(0, "a", "", 1, 2);
    refusing = false;
    EXPECT_FALSE(first.stored);
    EXPECT_EQ(list.Count(), 0);

    ASSERT_TRUE(list.Add(0, "a", "", 1, 2).stored);
    refusing = true;
    EXPECT_TRUE(list.Add(1, "b", "", 3, 4).stored);  // in the same block
    // Labels of the longest kept texts fill the block until one needs
    // another, which is refused.
    std::string longName(300, 'n');
    int32_t kept = list.Count();
    NewLabelList::Added large = {true, false, false};
    while (large.stored && list.Count() < 100000) {
        kept = list.Count();
        large = list.Add(2, longName.c_str(), longName.c_str(), 5, 6);
    }
    refusing = false;
    EXPECT_FALSE(large.stored);
    EXPECT_TRUE(large.nameCut);
    EXPECT_TRUE(large.descriptionCut);
    ASSERT_EQ(list.Count(), kept);

    NewLabelList::Reader reader(list);
    NewLabelList::Label label;
    ASSERT_TRUE(reader.Next(&label));
    EXPECT_STREQ(label.name, "a");
    ASSERT_TRUE(reader.Next(&label));
    EXPECT_STREQ(label.name, "b");
    EXPECT_EQ(label.longitude, 3);
    for (int32_t i = 2; i < kept; ++i) {
        ASSERT_TRUE(reader.Next(&label));
        EXPECT_EQ(label.groupIndex, 2);
        EXPECT_EQ(std::strlen(label.name), 254u);
    }
    EXPECT_FALSE(reader.Next(&label));

    // With memory again the list goes on.
    EXPECT_TRUE(list.Add(2, longName.c_str(), "", 5, 6).stored);
    EXPECT_EQ(list.Count(), kept + 1);
}
