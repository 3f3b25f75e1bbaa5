/*
 * Pins down how PtrList grows, numbers its items and owns them. A list built without an argument
 * deletes its items on Clear and at its end, while one built with 0 leaves them to the caller.
 * Tracked makes each deletion countable.
 */
#include "db/ptr_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Counts its destructions, so that ownership shows.
struct Tracked {
    explicit Tracked(int* destructions) : counter(destructions) {}
    ~Tracked() { ++*counter; }
    int* counter;
};

// The copy is for a list that owns its items; a string literal could not be deleted.
char* NewText(const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

}  // namespace

TEST(PtrList, GrowsByAQuarterPlusTwo)
{
    PtrList<int> list(0);
    int item = 0;
    std::vector<int> capacities;
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(list.Add(&item), i);
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // Each step is c + c / 4 + 2 in whole numbers: 0 gives 2, 4 gives 4 + 1 + 2 = 7, 55 gives 55 +
    // 13 + 2 = 70.
    EXPECT_EQ(capacities, (std::vector<int>{2, 4, 7, 10, 14, 19, 25, 33, 43, 55, 70}));
    EXPECT_EQ(list.Count(), 60);
}

TEST(PtrList, ClearKeepsTheArrayAndRestartsIndexes)
{
    PtrList<int> list(0);
    int item = 0;
    for (int i = 0; i < 5; ++i)
        list.Add(&item);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 7);
    EXPECT_EQ(list.Add(&item), 0);
    EXPECT_EQ(list.Capacity(), 7);
}

TEST(PtrList, OwningListDeletesItemsAndSkipsNulls)
{
    int destroyed = 0;
    {
        PtrList<Tracked> list;
        list.Add(new Tracked(&destroyed));
        list.Add(nullptr);
        list.Add(new Tracked(&destroyed));
        EXPECT_EQ(list.At(1), nullptr);
        list.Clear();
        // The null took index 1 but is not counted here, as there was nothing to destroy.
        EXPECT_EQ(destroyed, 2);
        list.Add(new Tracked(&destroyed));
    }
    EXPECT_EQ(destroyed, 3);
}

TEST(PtrList, NonOwningListLeavesItemsAlive)
{
    int destroyed = 0;
    Tracked a(&destroyed);
    Tracked b(&destroyed);
    {
        PtrList<Tracked> list(0);
        list.Add(&a);
        list.Add(&b);
        list.Clear();
        list.Add(&a);
    }
    // Checked while a and b are still in scope, so any count would come from the list.
    EXPECT_EQ(destroyed, 0);
}

TEST(PtrList, FindNoCaseReturnsTheFirstMatchOrNull)
{
    PtrList<char> names;
    char* first = NewText("Tracks_V1");
    names.Add(first);
    names.Add(NewText("TRACKS_V1"));
    // Compares addresses, which tells the first match from the second, equal but for case.
    EXPECT_EQ(names.FindNoCase("tracks_v1"), first);
    EXPECT_EQ(names.FindNoCase("TRACKS_V2"), nullptr);
    EXPECT_EQ(names.FindNoCase("TRACKS"), nullptr);
}
