#include "xml/xml_escape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The output the escaping writes to, as a test sees it.
struct StringOutput {
    std::string bytes;
    void Write(const char* text, size_t length) { bytes.append(text, length); }
};

struct EscapeCase {
    std::string text;  // UTF-8 as the decode converts it, bytes as they come
    std::string written;
    uint64_t replaced;
};

// What an XML reader would change or refuse is written so that it reads the
// text back as it was; what XML cannot hold at all becomes U+FFFD, counted.
TEST(WriteXmlText, WritesWhatAReaderWouldChangeAsReferencesAndWhatXmlCannotHoldAsReplacement)
{
    const std::string fffd = "\xEF\xBF\xBD";
    const EscapeCase cases[] = {
        {"", "", 0},
        {"Caf\xC3\xA9 plain", "Caf\xC3\xA9 plain", 0},
        {"a & b < c > d", "a &amp; b &lt; c &gt; d", 0},
        {"&amp;", "&amp;amp;", 0},
        {"cr\r lf\n tab\t", "cr&#13; lf\n tab\t", 0},
        // Leading white space a reader leaves out; inner and trailing stays.
        {" \t\nx y ", "&#32;&#9;&#10;x y ", 0},
        {"\r x", "&#13; x", 0},
        {"a\x01" "b\x1F\x7F", "a" + fffd + "b" + fffd + "\x7F", 2},
        // U+FFFE and U+FFFF; other characters of lead byte EF stay.
        {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD\xEF\xA3\xBF", fffd + fffd + fffd + "\xEF\xA3\xBF", 2},
        // The 3-byte forms of surrogates; ED 80-9F are characters below them.
        {"a\xED\xA0\x80" "b\xED\xBF\xBF", "a" + fffd + "b" + fffd, 2},
        {"\xED\x9F\xBF", "\xED\x9F\xBF", 0},
        // A lead byte cut off by the text's end is written as it is.
        {"x\xED\xA0", "x\xED\xA0", 0},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.written);
        StringOutput out;
        uint64_t replaced = 10;
        WriteXmlText(out, c.text.c_str(), replaced);
        EXPECT_EQ(out.bytes, c.written);
        EXPECT_EQ(replaced, 10 + c.replaced);
    }
}

}  // namespace
