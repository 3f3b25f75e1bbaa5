#ifndef LUMTRA_XML_XML_PARSER_H
#define LUMTRA_XML_XML_PARSER_H

#include <cstddef>

class XmlNode;

// One pass of the reader over one text. Every fault ends the pass: Fail
// stores its message in error and each level returns false at once.
class XmlParser {
public:
    explicit XmlParser(char* text) : cursor(text), error(nullptr) {}

    // Parses the first element of the text into slot; what follows its close
    // tag is not looked at. On failure slot may hold a partly built node,
    // which the caller owns all the same.
    bool ParseDocument(XmlNode*& slot);

    const char* Error() const { return error; }

private:
    bool ParseElement(XmlNode*& slot, int depth);
    bool FindStartTag();
    bool ReadContent(XmlNode* node, size_t nameLength, int depth);
    bool ReadCloseTag(const XmlNode* node, size_t nameLength);
    bool ReadCData(XmlNode* node);
    bool ReadText(XmlNode* node);
    bool SkipMarkupDeclaration();
    void SkipWhitespace();
    bool Fail(const char* message);

    char* cursor;
    const char* error;
};

#endif
