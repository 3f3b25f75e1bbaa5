// XmlDocument::Parse on any bytes, with and without text elements (whose
// inline markup is kept as text, as KML's names and descriptions): it must
// end with success or one of its messages, never read or write outside the
// text, never recurse without bound, and a tree it accepts must be whole.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "xml/xml_document.h"

namespace {

const char* const messages[] = {
    "< missing",
    "> missing",
    "</ unexpected",
    "Node close tag mismatch",
    "Nesting too deep",
    "entity expansion too large",
};

const char* const kTextElements[] = {"name", "description", nullptr};

bool IsKnownMessage(const char* error)
{
    if (error == nullptr)
        return false;
    for (const char* message : messages) {
        if (std::strcmp(error, message) == 0)
            return true;
    }
    return false;
}

bool InText(const char* p, const std::vector<char>& text)
{
    return p >= text.data() && p < text.data() + text.size();
}

bool IsWhitespace(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// A name ends at its local part's first ":"-free tail; the text elements'
// children are kept in their value.
bool IsTextElement(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    const char* local = colon != nullptr ? colon + 1 : name;
    return std::strcmp(local, "name") == 0 || std::strcmp(local, "description") == 0;
}

// inPlace: the names are cut out of the text itself (no entities expanded
// into a copy of the document's own).
void CheckNode(const XmlNode* node, const std::vector<char>& text, int depth, bool inPlace, bool textElements)
{
    FUZZ_CHECK(node != nullptr);
    FUZZ_CHECK(depth <= 256);
    // Names are cut out of the text in place; a name never holds white space.
    FUZZ_CHECK(node->name != nullptr && (!inPlace || InText(node->name, text)));
    if (textElements && IsTextElement(node->name))
        FUZZ_CHECK(node->children.count == 0);
    for (const char* p = node->name; *p != '\0'; ++p)
        FUZZ_CHECK(!IsWhitespace(*p));
    if (node->value != nullptr)
        (void)std::strlen(node->value);  // zero-terminated inside its own block
    FUZZ_CHECK(node->children.count >= 0 && node->children.count <= node->children.capacity);
    for (int32_t i = 0; i < node->children.count; ++i) {
        const XmlNode* child = node->children.At(i);
        CheckNode(child, text, depth + 1, inPlace, textElements);
        const XmlNode* found = node->FindChild(child->name);
        FUZZ_CHECK(found != nullptr && std::strcmp(found->name, child->name) == 0);
    }
}

}  // namespace

void ParseOnce(const uint8_t* data, size_t size, bool textElements)
{
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    bool inPlace = std::strstr(text.data(), "<!ENTITY") == nullptr;
    XmlDocument document;
    if (document.Parse(text.data(), textElements ? kTextElements : nullptr))
        CheckNode(document.root, text, 1, inPlace, textElements);
    else
        FUZZ_CHECK(IsKnownMessage(document.error));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ParseOnce(data, size, false);
    ParseOnce(data, size, true);
    return 0;
}
