#include "xml/xml_parser.h"

#include <cstring>
#include <new>

#include "xml/xml_char_class.h"
#include "xml/xml_document.h"
#include "xml/xml_markup.h"
#include "xml/xml_text_value.h"

namespace {

const char kLessMissing[] = "< missing";
const char kGreaterMissing[] = "> missing";
const char kCloseUnexpected[] = "</ unexpected";
const char kCloseMismatch[] = "Node close tag mismatch";
const char kDuplicatedCData[] = "Node has duplicated (CDATA) value";
const char kDuplicatedValue[] = "Node has duplicated value";
const char kNestingTooDeep[] = "Nesting too deep";
const char kOutOfMemory[] = "Out of memory";

// Elements nest by recursion; the bound keeps hostile input from overflowing
// the stack. Real KML nests a dozen levels at most.
constexpr int kMaxDepth = 256;

// UTF-8 byte-order mark, which editors put before the first "<".
const char kByteOrderMark[] = "\xEF\xBB\xBF";

char* NewCopy(const char* begin, size_t length)
{
    char* copy = new (std::nothrow) char[length + 1];
    if (copy != nullptr) {
        std::memcpy(copy, begin, length);
        copy[length] = '\0';
    }
    return copy;
}

}  // namespace

bool XmlParser::Fail(const char* message)
{
    error = message;
    return false;
}

void XmlParser::SkipWhitespace()
{
    while (XmlIs(*cursor, kXmlSpace))
        ++cursor;
}

bool XmlParser::ParseDocument(XmlNode*& slot)
{
    if (std::strncmp(cursor, kByteOrderMark, 3) == 0)
        cursor += 3;
    return ParseElement(slot, 1);
}

// Cursor at a comment or a document type declaration: moves past it.
bool XmlParser::SkipMarkupDeclaration()
{
    char* after = IsCommentStart(cursor) ? SkipComment(cursor) : SkipDoctype(cursor);
    if (after == nullptr)
        return Fail(kGreaterMissing);
    cursor = after;
    return true;
}

// Moves the cursor to the "<" of the next start tag, past declarations,
// processing instructions, comments and document type declarations.
bool XmlParser::FindStartTag()
{
    for (;;) {
        SkipWhitespace();
        if (*cursor != '<')
            return Fail(kLessMissing);
        if (IsCommentStart(cursor) || IsDoctypeStart(cursor)) {
            if (!SkipMarkupDeclaration())
                return false;
            continue;
        }
        if (cursor[1] == '?' || cursor[1] == '/') {
            char* end = std::strchr(cursor + 1, '>');
            if (end == nullptr)
                return Fail(kGreaterMissing);
            if (cursor[1] == '/')
                return Fail(kCloseUnexpected);
            cursor = end + 1;
            continue;
        }
        return true;
    }
}

bool XmlParser::ParseElement(XmlNode*& slot, int depth)
{
    XmlNode* node = new (std::nothrow) XmlNode;
    slot = node;
    if (node == nullptr)
        return Fail(kOutOfMemory);
    if (!FindStartTag())
        return false;
    if (depth > kMaxDepth)
        return Fail(kNestingTooDeep);

    char* end = FindStartTagEnd(cursor);
    if (end == nullptr)
        return Fail(kGreaterMissing);
    char* nameStart = cursor + 1;
    bool isEmpty = end > nameStart && end[-1] == '/';
    char* nameEnd = nameStart;
    while (nameEnd != end && !XmlIs(*nameEnd, kXmlSpace))
        ++nameEnd;
    // An empty-element tag's "/" is no part of its name: "<Icon/>" is Icon.
    if (isEmpty && nameEnd == end)
        --nameEnd;
    *nameEnd = '\0';
    *end = '\0';
    node->name = nameStart;
    cursor = end + 1;
    if (isEmpty)
        return true;
    return ReadContent(node, static_cast<size_t>(nameEnd - nameStart), depth);
}

bool XmlParser::ReadContent(XmlNode* node, size_t nameLength, int depth)
{
    for (;;) {
        SkipWhitespace();
        if (*cursor == '\0')
            return Fail(kLessMissing);
        if (*cursor != '<') {
            if (!ReadText(node))
                return false;
            continue;
        }
        if (cursor[1] == '/')
            return ReadCloseTag(node, nameLength);
        if (IsCDataStart(cursor)) {
            if (!ReadCData(node))
                return false;
            continue;
        }
        if (IsCommentStart(cursor) || IsDoctypeStart(cursor)) {
            if (!SkipMarkupDeclaration())
                return false;
            continue;
        }
        XmlNode* child = nullptr;
        bool parsed = ParseElement(child, depth + 1);
        if (parsed && node->children.AddChild(child) < 0)
            parsed = Fail(kOutOfMemory);
        if (!parsed) {
            delete child;
            return false;
        }
    }
}

bool XmlParser::ReadCloseTag(const XmlNode* node, size_t nameLength)
{
    char* closeName = cursor + 2;
    char* end = std::strchr(closeName, '>');
    if (end == nullptr)
        return Fail(kGreaterMissing);
    *end = '\0';
    char* closeNameEnd = end;
    while (closeNameEnd != closeName && XmlIs(closeNameEnd[-1], kXmlSpace))
        --closeNameEnd;
    if (static_cast<size_t>(closeNameEnd - closeName) != nameLength ||
        std::memcmp(closeName, node->name, nameLength) != 0)
        return Fail(kCloseMismatch);
    cursor = end + 1;
    return true;
}

bool XmlParser::ReadCData(XmlNode* node)
{
    cursor += kCDataOpenLength;
    if (node->value != nullptr)
        return Fail(kDuplicatedCData);
    char* end = std::strstr(cursor, "]]>");
    if (end == nullptr)
        return Fail(kLessMissing);
    size_t rawLength = static_cast<size_t>(end - cursor);
    if (std::memchr(cursor, '\r', rawLength) == nullptr) {
        node->value = NewCopy(cursor, rawLength);
    } else {
        // Line ends are normalized in CDATA sections too.
        node->value = new (std::nothrow) char[rawLength + 1];
        if (node->value != nullptr)
            node->value[CopyWithLineFeeds(cursor, end, node->value)] = '\0';
    }
    if (node->value == nullptr)
        return Fail(kOutOfMemory);
    cursor = end + kCDataCloseLength;
    return true;
}

// The text runs to the next "<" that starts neither a comment nor a
// document type declaration; those are left out of the value, so the pieces
// around them form one value. The cursor stays on that "<".
bool XmlParser::ReadText(XmlNode* node)
{
    if (node->value != nullptr)
        return Fail(kDuplicatedValue);
    char* begin = cursor;
    char* scan = begin;
    bool hasMarkup = false;
    char* end;
    for (;;) {
        end = std::strchr(scan, '<');
        if (end == nullptr)
            return Fail(kLessMissing);
        if (!IsCommentStart(end) && !IsDoctypeStart(end))
            break;
        scan = IsCommentStart(end) ? SkipComment(end) : SkipDoctype(end);
        if (scan == nullptr)
            return Fail(kGreaterMissing);
        hasMarkup = true;
    }
    size_t rawLength = static_cast<size_t>(end - begin);
    bool plain = !hasMarkup && std::memchr(begin, '&', rawLength) == nullptr &&
                 std::memchr(begin, '\r', rawLength) == nullptr;
    if (plain) {
        node->value = NewCopy(begin, rawLength);
    } else {
        // Decoding only shortens, so the raw length is room enough.
        node->value = new (std::nothrow) char[rawLength + 1];
        if (node->value != nullptr)
            node->value[DecodeTextValue(begin, end, node->value)] = '\0';
    }
    if (node->value == nullptr)
        return Fail(kOutOfMemory);
    cursor = end;
    return true;
}
