#ifndef LUMTRA_XML_XML_DOCUMENT_H
#define LUMTRA_XML_XML_DOCUMENT_H

#include <cstdint>

class XmlNode;

// Growable array of child nodes; grows by a quarter plus two slots.
class XmlNodeList {
public:
    XmlNodeList();
    ~XmlNodeList();
    XmlNodeList(const XmlNodeList&) = delete;
    XmlNodeList& operator=(const XmlNodeList&) = delete;

    // Appends node and returns its index. When the array cannot grow (memory
    // exhausted) nothing is stored and -1 is returned; node then still
    // belongs to the caller.
    int32_t AddChild(XmlNode* node);
    // Deletes every node and the array; the list is empty and can grow again.
    void Clear();
    int32_t Count() const { return count; }
    XmlNode* At(int32_t index) const { return items[index]; }

    XmlNode** items;
    int32_t count;
    int32_t capacity;
};

// One element: a name cut out of the parsed text in place, at most one text
// value (owned), and the child elements in document order (owned).
class XmlNode {
public:
    XmlNode();
    ~XmlNode();
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    // The first child whose name equals name byte for byte, or null.
    XmlNode* FindChild(const char* childName) const;

    // Frees the value and every child; the node keeps its name. For readers
    // done with a subtree, so that its memory serves what they build from it.
    void ReleaseContent();

    char* name;
    char* value;
    XmlNodeList children;
};

// A small non-validating reader for the XML of KML files.
//
// Parse works in place: it writes zero bytes into text to cut out element
// names, so text must be writable and must outlive the document and every
// node taken from it. On failure, error holds one fixed message and root is a
// partly built tree that must not be used. The messages: "< missing",
// "> missing", "</ unexpected", "Node close tag mismatch", "Node has
// duplicated (CDATA) value", "Node has duplicated value", "Nesting too deep"
// (more than 256 elements nested) and "Out of memory".
//
// Beyond the bare element tree, the reader skips a UTF-8 byte-order mark at
// the start, declarations, processing instructions, comments and document
// type declarations; reads empty-element tags; drops attributes; decodes
// character references in text values (CDATA stays as written); and joins
// text pieces that only comments separate into one value.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    bool Parse(char* text);

    XmlNode* root;
    const char* error;
};

#endif
