#ifndef LUMTRA_TESTS_XML_XML_TEST_SUPPORT_H
#define LUMTRA_TESTS_XML_XML_TEST_SUPPORT_H

#include <string>

#include "xml/xml_document.h"

// A node and its subtree in one line: name, ="value" when it has one, and the
// children in parentheses: a="x"(b,c="") is a with value x and two children.
inline std::string DumpTree(const XmlNode* node)
{
    if (node == nullptr)
        return "<null>";
    std::string out = node->name != nullptr ? node->name : "<noname>";
    if (node->value != nullptr)
        out += "=\"" + std::string(node->value) + "\"";
    if (node->children.count > 0) {
        out += "(";
        for (int i = 0; i < node->children.count; ++i)
            out += (i > 0 ? "," : "") + DumpTree(node->children.items[i]);
        out += ")";
    }
    return out;
}

#endif
