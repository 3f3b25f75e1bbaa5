#include "xml/xml_document.h"

#include "xml/xml_entities.h"
#include "xml/xml_parser.h"

XmlDocument::XmlDocument() : root(nullptr), error(nullptr), expandedText(nullptr) {}

XmlDocument::~XmlDocument()
{
    delete root;
    delete[] expandedText;
}

bool XmlDocument::Parse(char* text, const char* const* textElements)
{
    delete root;
    root = nullptr;
    error = nullptr;
    delete[] expandedText;
    expandedText = nullptr;
    char empty[] = "";
    if (text == nullptr)
        text = empty;
    switch (ExpandInternalEntities(text, &expandedText)) {
    case XmlEntityExpansion::None: break;
    case XmlEntityExpansion::Expanded: text = expandedText; break;
    case XmlEntityExpansion::TooLarge: error = "entity expansion too large"; return false;
    case XmlEntityExpansion::OutOfMemory: error = "Out of memory"; return false;
    }
    XmlParser parser(text, textElements);
    if (parser.ParseDocument(root))
        return true;
    error = parser.Error();
    return false;
}
