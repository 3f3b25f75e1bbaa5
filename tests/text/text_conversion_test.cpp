#include "text/text_conversion.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cstdlib>
#include <random>
#include <string>

#include "hex_text.h"

#if defined(__SANITIZE_ADDRESS__)
#define LUMTRA_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMTRA_UNDER_SANITIZER 1
#endif
#endif

namespace {

std::string ToUtf8(const std::u16string& text)
{
    char* converted = Utf16ToUtf8(text.c_str());
    std::string result = converted == nullptr ? "<null>" : converted;
    delete[] converted;
    return result;
}

std::u16string ToUtf16(const std::string& text)
{
    char16_t* converted = Utf8ToUtf16(text.c_str());
    std::u16string result = converted == nullptr ? u"<null>" : converted;
    delete[] converted;
    return result;
}

}  // namespace

TEST(Utf16ToUtf8, WritesEachUnitOrPairInItsShortestForm)
{
    struct Case {
        std::u16string in;
        std::string out;
    };
    const Case cases[] = {
        {u"", ""},
        {u"Abc", "Abc"},
        {u"\x007F", "\x7F"},
        {u"\x0080", "\xC2\x80"},
        {u"\x00E9", "\xC3\xA9"},
        {u"\x07FF", "\xDF\xBF"},
        {u"\x0800", "\xE0\xA0\x80"},
        {u"\x20AC", "\xE2\x82\xAC"},
        {u"\xFFFF", "\xEF\xBF\xBF"},
        // A pair is one character beyond the Basic Multilingual Plane.
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {u"\xD800\xDC00", "\xF0\x90\x80\x80"},
        {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
        {u"a\xD83D\xDE00z", "a\xF0\x9F\x98\x80z"},
        // Lone surrogates keep their three-byte form.
        {u"\xD83D", "\xED\xA0\xBD"},
        {u"\xD83Dx", "\xED\xA0\xBDx"},
        {u"\xDE00", "\xED\xB8\x80"},
        {u"\xDE00\xD83D", "\xED\xB8\x80\xED\xA0\xBD"},
        {u"\xD83D\xD83D\xDE00", "\xED\xA0\xBD\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(ToUtf8(c.in)), Hex(c.out)) << Hex(c.in);
}

TEST(Utf16ToUtf8, NullGivesANewEmptyText)
{
    char* converted = Utf16ToUtf8(nullptr);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted[0], '\0');
    delete[] converted;
}

TEST(Utf8ToUtf16, ReadsUtf8WhereItIsAndOtherBytesAsLatin1)
{
    struct Case {
        const char* what;
        std::string in;
        std::u16string out;
    };
    const Case cases[] = {
        {"ASCII", "Lisboa", u"Lisboa"},
        {"two bytes", "\xC3\xA9t\xC3\xA9", u"\x00E9t\x00E9"},
        {"three bytes", "\xE2\x82\xAC 5", u"\x20AC 5"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"four bytes, highest", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"four bytes inside text", "a\xF0\x90\x80\x80z", u"a\xD800\xDC00z"},
        {"six-byte surrogate form", "\xED\xA0\xBD\xED\xB8\x80", u"\xD83D\xDE00"},
        {"lone encoded surrogate", "\xED\xA0\xBDx", u"\xD83Dx"},
        // Not well-formed four-byte sequences: read as before, lead byte by
        // its low four bits in a three-byte unit, the fourth byte alone.
        {"four bytes above 10FFFF", "\xF4\x90\x80\x80", u"\x4400\x0080"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\x03FF\x00BF"},
        {"four-byte lead, three bytes", "\xF0\x9F\x98", u"\x07D8"},
        {"four-byte lead, no fourth continuation", "\xF0\x9F\x98x", u"\x07D8x"},
        {"lead F8", "\xF8\x9F\x98\x80", u"\x87D8\x0080"},
        // ISO 8859-1 text copied byte for byte.
        {"c cedilla, a tilde, o", "\xE7\xE3o", u"\x00E7\x00E3o"},
        {"E acute", "\xC9vora", u"\x00C9vora"},
        {"lone continuation bytes", "\x80\xBF", u"\x0080\x00BF"},
        {"two-byte lead at the end", "a\xC3", u"a\x00C3"},
        {"three-byte lead, one continuation", "\xE2\x82", u"\x00E2\x0082"},
        // Encoded zeros end the text.
        {"overlong zero", "\xC0\x80", u""},
        {"overlong zero inside", "ab\xC0\x80" "cd", u"ab"},
        {"three-byte zero", "a\xE0\x80\x80z", u"a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(ToUtf16(c.in)), Hex(c.out)) << c.what;
}

// A text of at most one byte is read in the ANSI code page: Windows-1252,
// where no Windows code page exists.
TEST(Utf8ToUtf16, SingleByteGoesThroughTheAnsiCodePage)
{
    struct Case {
        unsigned char in;
        char16_t out;
    };
    const Case cases[] = {
        {'A', u'A'},       {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x85, 0x2026},
        {0x8A, 0x0160},    {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x92, 0x2019},
        {0x9D, 0x009D},    {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        std::string in(1, static_cast<char>(c.in));
        EXPECT_EQ(Hex(ToUtf16(in)), Hex(std::u16string(1, c.out))) << Hex(in);
    }
    // The same byte inside a longer text is ISO 8859-1.
    EXPECT_EQ(Hex(ToUtf16("\x80" "A")), Hex(std::u16string(u"\x0080" "A")));
}

TEST(Utf8ToUtf16, NullGivesNullAndEmptyGivesAnEmptyText)
{
    EXPECT_EQ(Utf8ToUtf16(nullptr), nullptr);
    char16_t* empty = Utf8ToUtf16("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], 0);
    delete[] empty;
}

// Any UTF-16 text without zero units survives the trip to UTF-8 and back:
// pairs, lone surrogates of both kinds, and every plane-0 range.
TEST(TextConversion, RandomUtf16SurvivesBothConversions)
{
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        size_t length = random() % 40;
        while (text.size() < length) {
            switch (random() % 6) {
            case 0: text += static_cast<char16_t>(1 + random() % 0x7F); break;
            case 1: text += static_cast<char16_t>(0x80 + random() % 0x780); break;
            case 2: {
                char16_t unit = static_cast<char16_t>(0x800 + random() % 0xF800);
                text += (unit >= 0xD800 && unit <= 0xDFFF) ? u'\xFFFD' : unit;
                break;
            }
            case 3: text += static_cast<char16_t>(0xD800 + random() % 0x400); break;
            case 4: text += static_cast<char16_t>(0xDC00 + random() % 0x400); break;
            default:
                text += static_cast<char16_t>(0xD800 + random() % 0x400);
                text += static_cast<char16_t>(0xDC00 + random() % 0x400);
                break;
            }
        }
        std::string utf8 = ToUtf8(text);
        ASSERT_LE(utf8.size(), 3 * text.size()) << Hex(text);
        ASSERT_EQ(Hex(ToUtf16(utf8)), Hex(text)) << "via " << Hex(utf8);
    }
}

TEST(TextConversion, WorstCaseTextsFillTheirBlocksExactly)
{
    // Three bytes for every unit, and one unit for every byte: under
    // AddressSanitizer a block one short would show.
    std::u16string lone(1000, u'\xD800');
    EXPECT_EQ(ToUtf8(lone).size(), 3000u);
    std::string latin1(1000, '\xE9');
    EXPECT_EQ(ToUtf16(latin1), std::u16string(1000, u'\x00E9'));
}

// The cap is an address-space limit, which Windows does not have.
#if !defined(LUMTRA_UNDER_SANITIZER) && !defined(_WIN32)
namespace {

// Caps this process's address space a few MiB above what it uses now, so that
// no larger block can be had. Meant for a death test's child only.
bool CapAddressSpace()
{
    unsigned long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return false;
    bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    if (!read)
        return false;
    rlim_t limit = static_cast<rlim_t>(pages) * 4096 + (4u << 20);
    struct rlimit cap = {limit, limit};
    return setrlimit(RLIMIT_AS, &cap) == 0;
}

bool BothGiveNull(const std::u16string& wide, const std::string& narrow)
{
    return Utf16ToUtf8(wide.c_str()) == nullptr && Utf8ToUtf16(narrow.c_str()) == nullptr;
}

}  // namespace

TEST(TextConversion, ExhaustedMemoryGivesNull)
{
    const std::u16string wide(8u << 20, u'\x20AC');  // needs a 24 MiB result
    const std::string narrow(16u << 20, 'a');         // needs a 32 MiB result
    EXPECT_EXIT(std::_Exit(!CapAddressSpace() ? 2 : BothGiveNull(wide, narrow) ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}
#endif

// Where a text is cut to maxUnits, or ends: the bytes kept, the units they
// give and whether units were left out; the kept bytes convert to exactly
// the kept units (checked for every case against the whole text's reading).
TEST(MeasureUtf8Prefix, KeepsWholeCharactersUpToTheLimitAndNeverEndsACutOnAHighSurrogate)
{
    struct Case {
        const char* what;
        std::string in;
        size_t maxUnits;
        size_t bytes;
        size_t units;
        bool cut;
    };
    const Case cases[] = {
        {"empty", "", 4, 0, 0, false},
        {"one byte, read in the ANSI code page", "\xE9", 4, 1, 1, false},
        {"fits exactly", "abcd", 4, 4, 4, false},
        {"one too many", "abcde", 4, 4, 4, true},
        {"two-byte characters", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, 4, 2, true},
        {"three-byte character at the limit", "ab\xE2\x82\xAC" "c", 3, 5, 3, true},
        {"pair that does not fit", "abc\xF0\x9F\x98\x80", 4, 3, 3, true},
        {"pair that fits at the end", "ab\xF0\x9F\x98\x80z", 4, 6, 4, true},
        {"pair that ends the text", "ab\xF0\x9F\x98\x80", 4, 6, 4, false},
        {"lone high surrogate last of the kept", "abc\xED\xA0\xBDz", 4, 3, 3, true},
        {"lone high surrogate before a pair that does not fit", "ab\xED\xA0\xBD\xF0\x9F\x98\x80", 4, 5, 3,
         true},
        {"lone high surrogate ending the text", "abc\xED\xA0\xBD", 4, 6, 4, false},
        {"encoded surrogate pair cut in two", "abc\xED\xA0\xBD\xED\xB8\x80", 4, 3, 3, true},
        {"lone low surrogate last of the kept", "abc\xED\xB8\x80z", 4, 6, 4, true},
        {"Latin-1 bytes", "\xE7\xE3o\xE9", 3, 3, 3, true},
        {"lead byte without its continuation at the cut", "ab\xE2\x82" "cd", 4, 4, 4, true},
        // A decoded zero ends the text: it is kept with the bytes before it,
        // so that "a" followed by one is not read as the single byte "a".
        {"overlong zero", "\xC0\x80" "abc", 4, 2, 0, false},
        {"overlong zero after one byte", "\xE9\xC0\x80" "abc", 4, 3, 1, false},
        {"three-byte zero after the limit's units", "abcd\xE0\x80\x80" "e", 4, 7, 4, false},
    };
    for (const Case& c : cases) {
        Utf8Prefix prefix = MeasureUtf8Prefix(c.in.c_str(), c.maxUnits);
        EXPECT_EQ(prefix.bytes, c.bytes) << c.what;
        EXPECT_EQ(prefix.units, c.units) << c.what;
        EXPECT_EQ(prefix.cut, c.cut) << c.what;
        std::u16string whole = ToUtf16(c.in);
        std::u16string kept = ToUtf16(c.in.substr(0, prefix.bytes));
        EXPECT_EQ(Hex(kept), Hex(whole.substr(0, prefix.units))) << c.what;
        EXPECT_EQ(prefix.cut, whole.size() > prefix.units) << c.what;
    }
}

TEST(Utf8ToUtf16Into, WritesWhatUtf8ToUtf16Gives)
{
    const std::string texts[] = {"", "\xE9", "Lisboa", "a\xF0\x9F\x98\x80z", "ab\xC0\x80" "cd", "\xE7\xE3o",
                                 "\xED\xA0\xBD\xED\xB8\x80"};
    for (const std::string& text : texts) {
        std::u16string out(text.size() + 1, u'\x7F');
        size_t units = Utf8ToUtf16Into(text.c_str(), &out[0]);
        EXPECT_EQ(out[units], 0) << Hex(text);
        EXPECT_EQ(Hex(out.substr(0, units)), Hex(ToUtf16(text))) << Hex(text);
    }
}
