#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "xml/xml_document.h"
#include "xml_test_support.h"

// The reader allocates only with the nothrow forms of new; these replacements
// refuse the allocation once a set number of them has been granted.
namespace {
long allocationsLeft = -1;  // -1: no limit
bool refusedOne = false;

bool RefuseAllocation()
{
    if (allocationsLeft < 0)
        return false;
    if (allocationsLeft == 0) {
        refusedOne = true;
        return true;
    }
    --allocationsLeft;
    return false;
}
}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (RefuseAllocation())
        return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (RefuseAllocation())
        return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

// Every allocation of the parse refused in turn: each such parse fails with
// "Out of memory" and frees what it had built (the leak checker of a
// sanitizer build watches); with enough memory the same text parses.
TEST(XmlReaderMemory, FailsWithOutOfMemoryAtEveryAllocation)
{
    const std::string text =
        "<kml><Folder><name>A &amp; B</name><name>plain</name><x><![CDATA[c]]></x>"
        "<a/><a/><a/><a/><a/><a/><a/><a/><a>t<!-- c -->u</a></Folder></kml>";
    int refused = 0;
    for (long granted = 0;; ++granted) {
        std::unique_ptr<char[]> buffer(new char[text.size() + 1]);
        std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
        XmlDocument document;
        allocationsLeft = granted;
        refusedOne = false;
        bool parsed = document.Parse(buffer.get());
        allocationsLeft = -1;
        if (parsed) {
            EXPECT_FALSE(refusedOne);
            EXPECT_EQ(DumpTree(document.root),
                      "kml(Folder(name=\"A & B\",name=\"plain\",x=\"c\",a,a,a,a,a,a,a,a,a=\"tu\"))");
            break;
        }
        EXPECT_TRUE(refusedOne) << granted;
        EXPECT_STREQ(document.error, "Out of memory") << granted;
        ++refused;
        ASSERT_LT(granted, 1000);
    }
    // 14 nodes, 4 values and the child arrays.
    EXPECT_GT(refused, 20);
}
