#include <gtest/gtest.h>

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
    std::string longName(300, 'n');
    NewLabelList::Added large = list.Add(2, longName.c_str(), longName.c_str(), 5, 6);
    refusing = false;
    EXPECT_FALSE(large.stored);
    EXPECT_TRUE(large.nameCut);
    EXPECT_TRUE(large.descriptionCut);
    ASSERT_EQ(list.Count(), 2);

    NewLabelList::Reader reader(list);
    NewLabelList::Label label;
    ASSERT_TRUE(reader.Next(&label));
    EXPECT_STREQ(label.name, "a");
    ASSERT_TRUE(reader.Next(&label));
    EXPECT_STREQ(label.name, "b");
    EXPECT_EQ(label.longitude, 3);
    EXPECT_FALSE(reader.Next(&label));

    // With memory again the list goes on.
    EXPECT_TRUE(list.Add(2, longName.c_str(), "", 5, 6).stored);
    EXPECT_EQ(list.Count(), 3);
}
