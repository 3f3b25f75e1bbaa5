/*
 * Builds, searches and empties a node, which owns its value and children.
 */
#include <cstring>

#include "xml/xml_document.h"

XmlNode::XmlNode() : name(nullptr), value(nullptr) {}

// name is not freed: the parser points it into its text buffer.
XmlNode::~XmlNode()
{
    delete[] value;
}

XmlNode* XmlNode::FindChild(const char* childName) const
{
    for (int32_t i = 0; i < children.count; ++i) {
        XmlNode* child = children.items[i];
        if (child->name != nullptr && std::strcmp(child->name, childName) == 0)
            return child;
    }
    return nullptr;
}

void XmlNode::ReleaseContent()
{
    delete[] value;
    value = nullptr;
    children.Clear();
}
