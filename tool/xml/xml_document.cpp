#include "xml/xml_document.h"

#include <memory>
#include <new>

#include "xml/xml_content_handler.h"
#include "xml/xml_entities.h"
#include "xml/xml_parser.h"

namespace {

const char kOutOfMemory[] = "Out of memory";

// The reader's elements as a tree: each node is added to its parent as it
// starts, so that a failed parse leaves everything built owned by the root.
class TreeBuilder : public XmlContentHandler {
public:
    explicit TreeBuilder(XmlNode** rootSlot) : root(rootSlot) {}

    bool StartElement(const char* name, size_t, bool* wantsValue) override
    {
        std::unique_ptr<XmlNode> node(new (std::nothrow) XmlNode);
        if (node == nullptr)
            return false;
        // The name lies in the parsed text, cut out in place, which outlives
        // the tree.
        node->name = const_cast<char*>(name);
        if (depth == 0)
            *root = node.get();
        else if (open[depth - 1]->children.AddChild(node.get()) < 0)
            return false;
        // The root slot or the parent owns it now.
        open[depth++] = node.release();
        *wantsValue = true;
        return true;
    }

    bool EndElement(std::unique_ptr<char[]> value) override
    {
        // The tree's nodes own their values as plain texts (xml_node.cpp).
        open[--depth]->value = value.release();
        return true;
    }

    const char* Error() const override { return kOutOfMemory; }

private:
    XmlNode** root;
    // The reader reports no element deeper than its bound.
    XmlNode* open[XmlParser::kMaxDepth];
    int depth = 0;
};

}  // namespace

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
    expandedText.reset();
    char empty[] = "";
    if (text == nullptr)
        text = empty;
    switch (ExpandInternalEntities(text, &expandedText)) {
    case XmlEntityExpansion::None: break;
    case XmlEntityExpansion::Expanded: text = expandedText.get(); break;
    case XmlEntityExpansion::TooLarge: error = "entity expansion too large"; return false;
    case XmlEntityExpansion::OutOfMemory: error = "Out of memory"; return false;
    }
    TreeBuilder builder(&root);
    XmlParser parser(text, textElements, &builder);
    if (parser.ParseDocument())
        return true;
    error = parser.Error();
    return false;
}
