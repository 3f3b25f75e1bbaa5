#include <gtest/gtest.h>

#include <vector>

#include "xml/xml_document.h"

TEST(XmlNodeList, GrowsByAQuarterPlusTwoAndOwnsItsNodes)
{
    XmlNodeList list;
    EXPECT_EQ(list.items, nullptr);
    std::vector<int> capacities;
    for (int i = 0; i < 11; ++i) {
        XmlNode* node = new XmlNode;
        EXPECT_EQ(list.AddChild(node), i);
        EXPECT_EQ(list.items[i], node);
        capacities.push_back(list.capacity);
    }
    // Reallocated at the 1st, 3rd, 5th, 8th and 11th child.
    EXPECT_EQ(capacities, (std::vector<int>{2, 2, 4, 4, 7, 7, 7, 10, 10, 10, 14}));
    EXPECT_EQ(list.count, 11);
    // The nodes go with the list; the leak checker of a sanitizer build sees
    // any that stays.
}

TEST(XmlNodeList, FindChildSkipsNodesWithoutAName)
{
    XmlNode parent;
    char name[] = "a";
    XmlNode* unnamed = new XmlNode;
    XmlNode* named = new XmlNode;
    named->name = name;
    parent.children.AddChild(unnamed);
    parent.children.AddChild(named);
    EXPECT_EQ(parent.FindChild("a"), named);
    EXPECT_EQ(parent.FindChild(""), nullptr);
}
