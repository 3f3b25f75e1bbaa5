/*
 * Keeps a growable array of owned node pointers; Clear or destruction deletes each node.
 */
#include <cstdint>
#include <cstring>
#include <new>

#include "xml/xml_document.h"

XmlNodeList::XmlNodeList() : items(nullptr), count(0), capacity(0) {}

XmlNodeList::~XmlNodeList()
{
    Clear();
}

void XmlNodeList::Clear()
{
    for (int32_t i = 0; i < count; ++i)
        delete items[i];
    delete[] items;
    items = nullptr;
    count = 0;
    capacity = 0;
}

// On -1 the list is unchanged and the caller still owns node; otherwise returns its index.
int32_t XmlNodeList::AddChild(XmlNode* node)
{
    if (count + 1 > capacity) {
        // Above this bound the quarter-plus-2 growth (0, 2, 4, 7) would overflow int32_t.
        if (capacity > (INT32_MAX - 2) / 5 * 4)
            return -1;
        int32_t newCapacity = capacity / 4 + capacity + 2;
        XmlNode** grown = new (std::nothrow) XmlNode*[static_cast<size_t>(newCapacity)];
        if (grown == nullptr)
            return -1;
        if (count > 0)
            std::memcpy(grown, items, sizeof(XmlNode*) * static_cast<size_t>(count));
        delete[] items;
        items = grown;
        capacity = newCapacity;
    }
    items[count] = node;
    return count++;
}
