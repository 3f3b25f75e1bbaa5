/*
 * Matches elements by name with any prefix left out, and builds a search of direct children and a
 * depth-first search of a subtree on that one test.
 */
#include "kml/kml_local_names.h"

#include <cstdint>
#include <cstring>

bool HasLocalName(const XmlNode* node, const char* localName)
{
    // strrchr and strcmp need a string, so a nameless node matches nothing.
    if (node->name == nullptr)
        return false;
    // In "kml:Point", colon + 1 points at "Point", with no copy made.
    const char* colon = std::strrchr(node->name, ':');
    return std::strcmp(colon != nullptr ? colon + 1 : node->name, localName) == 0;
}

XmlNode* FindLocalChild(const XmlNode* node, const char* localName)
{
    for (int32_t i = 0; i < node->children.Count(); ++i)
        if (HasLocalName(node->children.At(i), localName))
            return node->children.At(i);
    return nullptr;
}

const XmlNode* FindLocalDescendant(const XmlNode* node, const char* localName)
{
    // Testing node before its children keeps the result first in document order.
    if (HasLocalName(node, localName))
        return node;
    // The reader nests at most 256 elements, which bounds the recursion.
    for (int32_t i = 0; i < node->children.Count(); ++i) {
        const XmlNode* found = FindLocalDescendant(node->children.At(i), localName);
        if (found != nullptr)
            return found;
    }
    return nullptr;
}
