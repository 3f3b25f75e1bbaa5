/*
 * Checks how the encoding of an XML text is found and how the text is then turned into UTF-8, once
 * in a single call and once as a stream. Both routes start from FindXmlEncoding, whose result is
 * handed on to the conversion. The single-call conversion is held against literal bytes, and the
 * stream is then mostly held against the single call. Both helpers report a zero character as the
 * same "NUL at" string, so text and failure compare alike.
 */
#include "xml/xml_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/xml_byte_sources.h"

namespace {

struct EncodingCase {
    const char* what;
    std::string text;
    XmlEncoding encoding;
    // Compared only in rows that expect Unsupported; elsewhere the empty string is a filler.
    std::string unsupportedName;
};

TEST(XmlEncoding, FindsTheByteOrderMarkOrTheDeclaredName)
{
    // Rows with zero bytes pass an explicit length, since a plain literal would end at the first
    // zero. An empty declared name counts as Unsupported, unlike a missing one, which gives
    // AsWritten.
    const EncodingCase cases[] = {
        {"no declaration", "<kml/>", XmlEncoding::AsWritten, ""},
        {"a declaration without encoding", "<?xml version=\"1.0\"?><kml/>", XmlEncoding::AsWritten, ""},
        {"white space around = and single quotes, other attributes after",
         " \n<?xml version='1.0' encoding = 'LATIN1' standalone='yes'?>", XmlEncoding::Latin1, ""},
        {"Windows-1252 in another case", "<?xml version=\"1.0\" encoding=\"WINDOWS-1252\"?>",
         XmlEncoding::Windows1252, ""},
        {"cp1252", "<?xml version=\"1.0\" encoding=\"cp1252\"?>", XmlEncoding::Windows1252, ""},
        {"US-ASCII reads as written", "<?xml version=\"1.0\" encoding=\"us-ascii\"?>", XmlEncoding::AsWritten, ""},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>", XmlEncoding::Unsupported, "KOI8-R"},
        {"an empty name", "<?xml version=\"1.0\" encoding=\"\"?>", XmlEncoding::Unsupported, ""},
        {"no declaration but a processing instruction", "<?xml-stylesheet encoding=\"x\"?><kml/>",
         XmlEncoding::AsWritten, ""},
        {"an attribute that only ends in encoding", "<?xml version=\"1.0\" myencoding=\"x\"?>",
         XmlEncoding::AsWritten, ""},
        {"encoding after the declaration is not looked at", "<?xml version=\"1.0\"?><a encoding=\"x\"/>",
         XmlEncoding::AsWritten, ""},
        {"a UTF-8 byte-order mark wins", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"latin1\"?>",
         XmlEncoding::AsWritten, ""},
        {"UTF-16 little-endian mark", std::string("\xFF\xFE<\0", 4), XmlEncoding::Utf16LittleEndian, ""},
        {"UTF-16 big-endian mark", std::string("\xFE\xFF\0<", 4), XmlEncoding::Utf16BigEndian, ""},
        {"UTF-16 declared, little-endian", std::string("<\0?\0x\0m\0l\0 \0", 12), XmlEncoding::Utf16LittleEndian,
         ""},
        {"UTF-16 declared, big-endian", std::string("\0<\0?\0x\0m\0l\0 ", 12), XmlEncoding::Utf16BigEndian, ""},
        {"a lone < in 16 bits without a declaration", std::string("<\0k\0", 4), XmlEncoding::AsWritten, ""},
    };
    for (const EncodingCase& c : cases) {
        XmlEncodingFound found = FindXmlEncoding(c.text.data(), c.text.size());
        EXPECT_EQ(found.encoding, c.encoding) << c.what;
        if (c.encoding == XmlEncoding::Unsupported) {
            // The name is taken by its length, so no terminator after it is relied on.
            EXPECT_EQ(std::string(found.name, found.nameLength), c.unsupportedName) << c.what;
        }
    }
}

// Converts the whole text in one call and frees the buffer it gets back.
std::string Converted(const std::string& text)
{
    XmlEncodingFound found = FindXmlEncoding(text.data(), text.size());
    char* converted = nullptr;
    size_t size = 0;
    size_t nulOffset = 0;
    XmlConversion result = ConvertToUtf8(text.data(), text.size(), found, &converted, &size, &nulOffset);
    if (result == XmlConversion::NulCharacter)
        return "NUL at " + std::to_string(nulOffset);
    EXPECT_EQ(result, XmlConversion::Converted);
    std::string out(converted, size);
    // The terminator lies beyond size, so the buffer holds at least size + 1 bytes.
    EXPECT_EQ(converted[size], '\0');
    delete[] converted;
    return out;
}

TEST(XmlEncoding, ConvertsToUtf8)
{
    // Pairs, lone surrogates (their 3-byte form), an odd last byte dropped.
    EXPECT_EQ(Converted(std::string("\xFF\xFE" "a\0\xE9\0\x3D\xD8\x00\xDE\x00\xD8z\0!", 15)),
              "a\xC3\xA9\xF0\x9F\x98\x80\xED\xA0\x80z");
    EXPECT_EQ(Converted(std::string("\xFE\xFF\0a\xDC\x00", 6)), "a\xED\xB0\x80");
    // The offset counts input bytes with the mark: two for FF FE, two for "a", so the zero unit
    // starts at 4.
    EXPECT_EQ(Converted(std::string("\xFF\xFE" "a\0\0\0", 6)), "NUL at 4");
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
    // 80 becomes U+20AC, three bytes in UTF-8, while 81, 8D, 8F, 90 and 9D are expected as the
    // same single bytes. The declaration is kept, still naming the old encoding.
    EXPECT_EQ(Converted(declaration + "\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xFF"),
              declaration + "\xE2\x82\xAC\x81\x8D\x8F\x90\x9D\xC5\xB8\xC2\xA0\xC3\xBF");
    const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    // Here 80 is U+0080, written C2 80, not the euro sign of windows-1252.
    EXPECT_EQ(Converted(latin + "\x80\xE9"), latin + "\xC2\x80\xC3\xA9");
}

// The conversion as a stream, its input split after aheadSize bytes read
// ahead and then given in blocks of block bytes, its output taken chunk bytes
// at a time.
std::string Streamed(const std::string& text, size_t aheadSize, size_t block, size_t chunk)
{
    // Looks at the whole text, not just the bytes read ahead, so an aheadSize of 0 still finds the
    // encoding.
    XmlEncodingFound found = FindXmlEncoding(text.data(), text.size());
    // Without this limit, 64 bytes ahead of a 6-byte text would put the pointer past its end and
    // wrap the remaining size round.
    if (aheadSize > text.size())
        aheadSize = text.size();
    MemoryByteSource rest(text.data() + aheadSize, text.size() - aheadSize, block);
    XmlDecodingSource source(found, text.data(), aheadSize, &rest);
    std::string out;
    std::vector<char> buffer(chunk);
    for (;;) {
        size_t n = source.Read(buffer.data(), chunk);
        if (n == 0)
            break;
        out.append(buffer.data(), n);
    }
    // Read gives 0 at a zero character as well as at the end, so the two are told apart here; text
    // already collected is dropped, as Converted does.
    if (source.NulSeen())
        return "NUL at " + std::to_string(source.NulOffset());
    return out;
}

// Wherever the blocks end (inside a unit, between the two units of a pair,
// after a high surrogate that pairs with nothing), the stream gives what the
// conversion of the whole text gives.
TEST(XmlEncoding, ConvertsAStreamAsTheWholeText)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
    const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    // The second text ends in a high surrogate with nothing after it, the fourth has a zero unit
    // after one, and the fifth is UTF-16 known by its declaration alone, without a mark.
    const std::vector<std::string> texts = {
        std::string("\xFF\xFE" "a\0\xE9\0\x3D\xD8\x00\xDE\x00\xD8z\0!", 15),
        std::string("\xFE\xFF\0a\xDC\x00\xD8\x3D\xDE\x00\xD8\x3D", 12),
        std::string("\xFF\xFE" "a\0\0\0", 6),
        std::string("\xFF\xFE" "\x3D\xD8\0\0", 6),
        std::string("<\0?\0x\0m\0l\0 \0?\0>\0\xAC\x20", 18),
        declaration + "\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xFF",
        latin + "\x80\xE9",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::string whole = Converted(text);
        // One byte ahead splits a UTF-16 mark, and 64 takes in each of these texts whole, leaving
        // the source behind it empty. Chunks of 1 and 2 are shorter than a 3-byte character, so
        // its remainder must carry over to the next Read.
        for (size_t ahead : {0, 1, 3, 64})
            for (size_t block : {1, 2, 3, 5, 4096})
                for (size_t chunk : {1, 2, 7, 4096})
                    EXPECT_EQ(Streamed(text, ahead, block, chunk), whole)
                        << "ahead " << ahead << ", blocks " << block << ", chunks " << chunk;
    }
    // In an 8-bit encoding a zero byte is a NUL, at its offset in the file.
    EXPECT_EQ(Streamed(latin + std::string("ab\0c", 4), 3, 2, 1), "NUL at " + std::to_string(latin.size() + 2));
}

}  // namespace
