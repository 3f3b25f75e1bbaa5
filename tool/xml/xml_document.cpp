#include "xml/xml_document.h"

#include "xml/xml_parser.h"

XmlDocument::XmlDocument() : root(nullptr), error(nullptr) {}

XmlDocument::~XmlDocument()
{
    delete root;
}

bool XmlDocument::Parse(char* text, const char* const* textElements)
{
    delete root;
    root = nullptr;
    error = nullptr;
    char empty[] = "";
    XmlParser parser(text != nullptr ? text : empty, textElements);
    if (parser.ParseDocument(root))
        return true;
    error = parser.Error();
    return false;
}
