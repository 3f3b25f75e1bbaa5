/*
 * Checks how many units of a UTF-16 text get stored and how long the text is, on a table of texts
 * around the limit of 254 units.
 */
#include "records/poi_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(StoredTextUnits, CutsAt254UnitsButNeverBetweenTheHalvesOfAPair)
{
    // After these 253, only index 253 is left below the limit: a pair starting there is dropped
    // whole, giving 253, while a lone surrogate there is kept, giving 254.
    const std::u16string a253(253, u'a');
    struct Case {
        const char* what;
        std::u16string text;
        int32_t stored;
    };
    const Case cases[] = {
        {"empty", u"", 0},
        {"short", u"Praia", 5},
        {"254 units", std::u16string(254, u'a'), 254},
        {"255 units", std::u16string(255, u'a'), 254},
        {"pair split by the cut", a253 + u"\xD83D\xDE00", 253},
        {"pair before the cut", std::u16string(252, u'a') + u"\xD83D\xDE00" + u"b", 254},
        {"lone low surrogate at the cut", a253 + u"\xDE00" + u"b", 254},
        {"short text ending on a high surrogate", a253 + u"\xD83D", 254},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredTextUnits(c.text.c_str()), c.stored) << c.what;
        EXPECT_EQ(Utf16Length(c.text.c_str()), static_cast<int32_t>(c.text.size())) << c.what;
    }
    EXPECT_EQ(StoredTextUnits(nullptr), 0);
    EXPECT_EQ(Utf16Length(nullptr), 0);
}
