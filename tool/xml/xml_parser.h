#ifndef LUMTRA_XML_XML_PARSER_H
#define LUMTRA_XML_XML_PARSER_H

#include <cstddef>

class XmlNode;
class XmlValueBuilder;

// One pass of the reader over one text. Every fault ends the pass: Fail
// stores its message in error and each level returns false at once.
class XmlParser {
public:
    // textElements: null, or a null-terminated list of local names (at most
    // kMaxTextElements are looked at) whose elements keep the markup of their
    // children as text.
    XmlParser(char* text, const char* const* textElements);

    static constexpr int kMaxTextElements = 8;

    // Parses the first element of the text into slot; what follows its close
    // tag is not looked at. On failure slot may hold a partly built node,
    // which the caller owns all the same.
    bool ParseDocument(XmlNode*& slot);

    const char* Error() const { return error; }

private:
    bool ParseElement(XmlNode*& slot, int depth);
    bool FindStartTag();
    bool ReadContent(XmlNode* node, size_t nameLength, int depth);
    bool ReadElementAsText(XmlValueBuilder& value, int depth);
    char* FindCloseTagEnd(const char* name, size_t nameLength);
    bool ReadCData(XmlValueBuilder& value);
    bool ReadText(XmlValueBuilder& value);
    bool SkipMarkupDeclaration();
    bool KeepsMarkup(const char* name, size_t nameLength) const;
    void SkipWhitespace();
    bool Fail(const char* message);

    char* cursor;
    const char* const* textElementNames;
    size_t textElementLengths[kMaxTextElements];
    int textElementCount;
    const char* error;
};

#endif
