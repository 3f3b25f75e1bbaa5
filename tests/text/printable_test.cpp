/*
 * Checks the text Printable makes for display: control bytes become \x and two hex digits, tab,
 * backslash and other bytes stay, long names are cut and UTF-16 comes out as UTF-8.
 */
#include "text/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Printable, ShowsControlBytesAsHexAndKeepsEverythingElse)
{
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"Praias", "Praias"},
        {"", ""},
        {"tab\tkept", "tab\tkept"},
        {"\x1B[31mred\x1B[0m", "\\x1B[31mred\\x1B[0m"},
        {"a\nb\r\nc", "a\\x0Ab\\x0D\\x0Ac"},
        {"\x01\x1F\x7F", "\\x01\\x1F\\x7F"},
        {"Caf\xC3\xA9 \xF0\x9F\x98\x80 ~ \x80\xFF", "Caf\xC3\xA9 \xF0\x9F\x98\x80 ~ \x80\xFF"},
        {"back\\slash", "back\\slash"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Printable(c.text.c_str()).Text(), c.shown) << c.text;
}

TEST(Printable, ShowsTheFirstThousandCharactersOfALongName)
{
    std::string thousand;
    // Two-byte characters alternate with a one-byte escape shown as four, so a limit counted in
    // bytes would cut elsewhere.
    for (int i = 0; i < Printable::kShownNameCharacters; ++i)
        thousand += i % 2 == 0 ? "\xC3\xA9" : "\x1B";
    // With a limit of 1000, the 500 letters give 1000 bytes and the 500 escapes 2000, so 3000.
    EXPECT_EQ(std::string(Printable(thousand.c_str()).Text()).size(), 500 * 2 + 500 * 4u);
    std::string longer = thousand + "\xC3\xA9 and more";
    EXPECT_EQ(std::string(Printable(longer.c_str()).Text()), std::string(Printable(thousand.c_str()).Text()));
}

TEST(Printable, ShowsUtf16NamesInUtf8AndAbsentNamesAsEmpty)
{
    EXPECT_STREQ(Printable(u"\u00c9vora\u001b").Text(), "\xC3\x89vora\\x1B");
    // The cast picks the overload; a bare nullptr would fit both.
    EXPECT_STREQ(Printable(static_cast<const char*>(nullptr)).Text(), "");
    EXPECT_STREQ(Printable(static_cast<const char16_t*>(nullptr)).Text(), "");
}

}  // namespace
