#include "xml/xml_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EncodingCase {
    const char* what;
    std::string text;
    XmlEncoding encoding;
    std::string unsupportedName;
};

TEST(XmlEncoding, FindsTheByteOrderMarkOrTheDeclaredName)
{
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
            EXPECT_EQ(std::string(found.name, found.nameLength), c.unsupportedName) << c.what;
        }
    }
}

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
    EXPECT_EQ(Converted(std::string("\xFF\xFE" "a\0\0\0", 6)), "NUL at 4");
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
    EXPECT_EQ(Converted(declaration + "\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xFF"),
              declaration + "\xE2\x82\xAC\x81\x8D\x8F\x90\x9D\xC5\xB8\xC2\xA0\xC3\xBF");
    const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    EXPECT_EQ(Converted(latin + "\x80\xE9"), latin + "\xC2\x80\xC3\xA9");
}

}  // namespace
