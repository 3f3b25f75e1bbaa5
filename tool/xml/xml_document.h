#ifndef LUMTRA_XML_XML_DOCUMENT_H
#define LUMTRA_XML_XML_DOCUMENT_H

#include <cstdint>
#include <memory>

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
// node taken from it. When the file's document type declares entities, the
// document reads a copy of its own with them expanded (xml_entities.h)
// instead, and text is left as it was. On failure, error holds one fixed message and root is a
// partly built tree that must not be used. The messages: "< missing",
// "> missing", "</ unexpected", "Node close tag mismatch", "Nesting too deep"
// (more than 256 elements nested), "Out of memory" and, from the document
// type's entities, "entity expansion too large".
//
// An element's value is all its character data in document order: text
// pieces, CDATA sections (as written) and references (decoded), joined.
// Literal white space before the first piece, and a piece of literal white
// space alone after the last, are left out; white space written as a
// reference is kept. Comments and processing instructions inside content are
// skipped. The elements whose local names textElements lists (a
// null-terminated list, or null for none) keep their child elements as text:
// each tag as written, the content by the same rule; they have no children.
//
// Beyond that, the reader skips a UTF-8 byte-order mark at the start,
// declarations and document type declarations; reads empty-element tags; and
// drops attributes. General entities declared in the internal subset are
// expanded; nothing is fetched. It reads bytes: a file in another encoding is converted
// to UTF-8 before (xml_encoding.h).
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    bool Parse(char* text, const char* const* textElements = nullptr);

    XmlNode* root;
    const char* error;

private:
    // The text with the document type's entities expanded, which the names
    // of the tree then point into; null when the text is read as it is.
    std::unique_ptr<char[]> expandedText;
};

#endif
