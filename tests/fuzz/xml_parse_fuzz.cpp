// XmlDocument::Parse on any bytes: it must end with success or one of its
// messages, never read or write outside the text, never recurse without bound,
// and a tree it accepts must be whole.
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
    "Node has duplicated (CDATA) value",
    "Node has duplicated value",
    "Nesting too deep",
};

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

void CheckNode(const XmlNode* node, const std::vector<char>& text, int depth)
{
    FUZZ_CHECK(node != nullptr);
    FUZZ_CHECK(depth <= 256);
    // Names are cut out of the text in place; a name never holds white space.
    FUZZ_CHECK(node->name != nullptr && InText(node->name, text));
    for (const char* p = node->name; *p != '\0'; ++p)
        FUZZ_CHECK(!IsWhitespace(*p));
    if (node->value != nullptr)
        (void)std::strlen(node->value);  // zero-terminated inside its own block
    FUZZ_CHECK(node->children.count >= 0 && node->children.count <= node->children.capacity);
    for (int32_t i = 0; i < node->children.count; ++i) {
        const XmlNode* child = node->children.At(i);
        CheckNode(child, text, depth + 1);
        const XmlNode* found = node->FindChild(child->name);
        FUZZ_CHECK(found != nullptr && std::strcmp(found->name, child->name) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    XmlDocument document;
    if (document.Parse(text.data()))
        CheckNode(document.root, text, 1);
    else
        FUZZ_CHECK(IsKnownMessage(document.error));
    return 0;
}
