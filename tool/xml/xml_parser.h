#ifndef LUMTRA_XML_XML_PARSER_H
#define LUMTRA_XML_XML_PARSER_H

#include <cstddef>

class XmlContentHandler;
class XmlValueBuilder;

// One pass of the reader over one text, whose elements go to a handler as
// they are read. Every fault ends the pass: Fail stores its message in error
// and each level returns false at once.
class XmlParser {
public:
    // textElements: null, or a null-terminated list of local names (at most
    // kMaxTextElements are looked at) whose elements keep the markup of their
    // children as text.
    XmlParser(char* text, const char* const* textElements, XmlContentHandler* handler);

    static constexpr int kMaxTextElements = 8;
    // Elements nest by recursion; the bound keeps hostile input from
    // overflowing the stack. Real KML nests a dozen levels at most. Inline
    // markup kept as text counts too.
    static constexpr int kMaxDepth = 256;

    // Reads the first element of the text; what follows its close tag is not
    // looked at. Names are cut out of the text in place (zero bytes written
    // after them).
    bool ParseDocument();

    const char* Error() const { return error; }

private:
    bool ParseElement(int depth);
    bool FindStartTag();
    bool ReadContent(const char* name, size_t nameLength, int depth, bool wantsValue);
    bool ReadElementAsText(XmlValueBuilder& value, int depth);
    char* FindCloseTagEnd(const char* name, size_t nameLength);
    bool ReadCData(XmlValueBuilder& value);
    bool ReadText(XmlValueBuilder& value);
    bool SkipMarkupDeclaration();
    bool KeepsMarkup(const char* name, size_t nameLength) const;
    void SkipWhitespace();
    bool Fail(const char* message);

    char* cursor;
    XmlContentHandler* handler;
    const char* const* textElementNames;
    size_t textElementLengths[kMaxTextElements];
    int textElementCount;
    const char* error;
};

#endif
