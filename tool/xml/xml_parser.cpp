#include "xml/xml_parser.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "xml/xml_char_class.h"
#include "xml/xml_content_handler.h"
#include "xml/xml_markup.h"
#include "xml/xml_text_source.h"
#include "xml/xml_text_value.h"
#include "xml/xml_value_builder.h"

namespace {

const char kLessMissing[] = "< missing";
const char kGreaterMissing[] = "> missing";
const char kCloseUnexpected[] = "</ unexpected";
const char kCloseMismatch[] = "Node close tag mismatch";
const char kNestingTooDeep[] = "Nesting too deep";
const char kOutOfMemory[] = "Out of memory";

// UTF-8 byte-order mark, which editors put before the first "<".
const char kByteOrderMark[] = "\xEF\xBB\xBF";

bool IsAllWhitespace(const char* begin, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (!XmlIs(begin[i], kXmlSpace))
            return false;
    return true;
}

// The name of a start tag at p (its "<") that ends at end (its ">"): its
// length, without an empty-element tag's "/".
size_t StartTagNameLength(const char* p, const char* end)
{
    const char* nameStart = p + 1;
    const char* nameEnd = nameStart;
    while (nameEnd != end && !XmlIs(*nameEnd, kXmlSpace))
        ++nameEnd;
    // An empty-element tag's "/" is no part of its name: "<Icon/>" is Icon.
    if (nameEnd == end && end > nameStart && end[-1] == '/')
        --nameEnd;
    return static_cast<size_t>(nameEnd - nameStart);
}

// Appends markup as written, its line ends read as LF like any other text.
bool AppendMarkup(XmlValueBuilder& value, const char* begin, const char* end)
{
    if (!value.Kept())
        return true;
    size_t length = static_cast<size_t>(end - begin);
    if (!value.Reserve(length))
        return false;
    value.Commit(CopyWithLineFeeds(begin, end, value.End()));
    return true;
}

}  // namespace

XmlParser::XmlParser(char* text, const char* const* textElements, XmlContentHandler* contentHandler)
    : cursor(text), source(nullptr), blockSize(0), windowCapacity(0), limit(nullptr), atEnd(true),
      windowOutOfMemory(false), stopAtDoctype(false), stoppedAtDoctype(false), namesLength(0),
      namesCapacity(0), handler(contentHandler), textElementNames(textElements), textElementCount(0), error(nullptr)
{
    while (textElements != nullptr && textElementCount < kMaxTextElements && textElements[textElementCount] != nullptr) {
        textElementLengths[textElementCount] = std::strlen(textElements[textElementCount]);
        // An empty name would match nothing; it ends the list.
        if (textElementLengths[textElementCount] == 0)
            break;
        ++textElementCount;
    }
}

XmlParser::XmlParser(XmlTextSource* textSource, size_t block, const char* const* textElements,
                     XmlContentHandler* contentHandler)
    : XmlParser(nullptr, textElements, contentHandler)
{
    source = textSource;
    blockSize = block > 0 ? block : 1;
    atEnd = false;
    static char empty[] = "";
    cursor = limit = empty;
}

XmlParser::~XmlParser() = default;

bool XmlParser::Fail(const char* message)
{
    error = message;
    return false;
}

// Streamed: moves what is left from the cursor on to the window's start and
// reads the next block after it, a block at least as long as what is kept,
// so that a piece of many blocks is scanned again only a few times. False at
// the end of the text (or when memory ran out); the window then still holds
// what it held.
bool XmlParser::More()
{
    if (atEnd)
        return false;
    size_t kept = static_cast<size_t>(limit - cursor);
    size_t wanted = kept > blockSize ? kept : blockSize;
    if (kept + wanted + 1 > windowCapacity || window == nullptr) {
        // A block of room to spare, so that the piece carried over from one
        // block to the next does not make the window grow every time.
        size_t capacity = kept + wanted + 1 + blockSize;
        std::unique_ptr<char[]> larger(capacity > kept ? new (std::nothrow) char[capacity] : nullptr);
        if (larger == nullptr) {
            windowOutOfMemory = true;
            atEnd = true;
            return false;
        }
        std::memcpy(larger.get(), cursor, kept);
        window = std::move(larger);
        windowCapacity = capacity;
    } else if (cursor != window.get()) {
        std::memmove(window.get(), cursor, kept);
    }
    cursor = window.get();
    limit = cursor + kept;
    size_t read = source->Read(limit, wanted);
    if (read == 0) {
        atEnd = true;
        *limit = '\0';
        return false;
    }
    limit += read;
    *limit = '\0';
    return true;
}

// At least bytes bytes from the cursor on are in the window, or the text
// ends before.
void XmlParser::Ensure(size_t bytes)
{
    while (!atEnd && static_cast<size_t>(limit - cursor) < bytes && More()) {
    }
}

// The first byte equal to byte from cursor + from on; null when the text has
// none.
char* XmlParser::FindByte(size_t from, char byte)
{
    for (;;) {
        char* found = std::strchr(cursor + from, byte);
        if (found != nullptr || atEnd)
            return found;
        from = static_cast<size_t>(limit - cursor);
        if (!More())
            return nullptr;
    }
}

// Cursor at a start tag's "<": its ">", null when there is none.
char* XmlParser::FindTagEnd()
{
    for (;;) {
        bool reachedEnd = false;
        char* end = FindStartTagEnd(cursor, &reachedEnd);
        if (!reachedEnd || !More())
            return end;
    }
}

bool XmlParser::PushName(const char* name, size_t length, size_t* offset)
{
    if (namesLength + length + 1 > namesCapacity) {
        size_t capacity = (namesLength + length + 1) * 2;
        std::unique_ptr<char[]> larger(new (std::nothrow) char[capacity]);
        if (larger == nullptr)
            return false;
        if (namesLength > 0)
            std::memcpy(larger.get(), names.get(), namesLength);
        names = std::move(larger);
        namesCapacity = capacity;
    }
    std::memcpy(names.get() + namesLength, name, length);
    names[namesLength + length] = '\0';
    *offset = namesLength;
    namesLength += length + 1;
    return true;
}

std::unique_ptr<char[]> XmlParser::TakeRest(size_t* size)
{
    while (More()) {
    }
    if (windowOutOfMemory)
        return nullptr;
    size_t length = static_cast<size_t>(limit - cursor);
    std::unique_ptr<char[]> rest(new (std::nothrow) char[length + 1]);
    if (rest == nullptr)
        return nullptr;
    std::memcpy(rest.get(), cursor, length);
    rest[length] = '\0';
    *size = length;
    return rest;
}

void XmlParser::SkipWhitespace()
{
    for (;;) {
        while (XmlIs(*cursor, kXmlSpace))
            ++cursor;
        if (*cursor != '\0' || !More())
            return;
    }
}

bool XmlParser::ParseDocument()
{
    Ensure(3);
    if (std::strncmp(cursor, kByteOrderMark, 3) == 0)
        cursor += 3;
    return ParseElement(1);
}

// Names compare by their local part, after the last ":": the name ends in a
// wanted one, standing alone or after a ":". Every element is asked, so the
// last byte is compared first.
bool XmlParser::KeepsMarkup(const char* name, size_t nameLength) const
{
    if (textElementNames == nullptr || nameLength == 0)
        return false;
    const char last = name[nameLength - 1];
    for (int i = 0; i < textElementCount; ++i) {
        size_t length = textElementLengths[i];
        const char* wanted = textElementNames[i];
        if (length > nameLength || wanted[length - 1] != last)
            continue;
        if ((length == nameLength || name[nameLength - length - 1] == ':') &&
            std::memcmp(name + nameLength - length, wanted, length) == 0)
            return true;
    }
    return false;
}

// Cursor at a comment, a processing instruction or a document type
// declaration: moves past it.
bool XmlParser::SkipMarkupDeclaration()
{
    for (;;) {
        char* after = SkipInContent(cursor);
        if (after != nullptr) {
            cursor = after;
            return true;
        }
        if (!More())
            return Fail(kGreaterMissing);
    }
}

// Moves the cursor to the "<" of the next start tag, past declarations,
// processing instructions, comments and document type declarations.
bool XmlParser::FindStartTag(int depth)
{
    for (;;) {
        SkipWhitespace();
        Ensure(kCDataOpenLength);
        if (*cursor != '<')
            return Fail(kLessMissing);
        if (IsCommentStart(cursor) || IsDoctypeStart(cursor)) {
            if (depth == 1 && stopAtDoctype && IsDoctypeStart(cursor)) {
                stoppedAtDoctype = true;
                return false;
            }
            if (!SkipMarkupDeclaration())
                return false;
            continue;
        }
        // Before the root a declaration ends at its first ">", as it always
        // has here.
        if (cursor[1] == '?' || cursor[1] == '/') {
            char* end = FindByte(1, '>');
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

bool XmlParser::ParseElement(int depth)
{
    if (!FindStartTag(depth))
        return false;
    if (depth > kMaxDepth)
        return Fail(kNestingTooDeep);

    char* end = FindTagEnd();
    if (end == nullptr)
        return Fail(kGreaterMissing);
    char* nameStart = cursor + 1;
    bool isEmpty = end > nameStart && end[-1] == '/';
    size_t nameLength = StartTagNameLength(cursor, end);
    nameStart[nameLength] = '\0';
    *end = '\0';
    cursor = end + 1;
    bool wantsValue = false;
    if (!handler->StartElement(nameStart, nameLength, &wantsValue))
        return Fail(handler->Error());
    if (isEmpty)
        return handler->EndElement(nullptr) || Fail(handler->Error());
    size_t nameOffset = 0;
    if (!PushName(nameStart, nameLength, &nameOffset))
        return Fail(kOutOfMemory);
    if (!ReadContent(nameOffset, nameLength, depth, wantsValue))
        return false;
    namesLength = nameOffset;
    return true;
}

// The content of an element: its text value is every piece of character
// data in document order, joined; white space before the first piece and a
// piece of white space alone after the last are left out. In a text element
// child elements are pieces of the value, kept as written; elsewhere they
// go to the handler as elements of their own. Whether the element is one is
// asked at its first child only: most elements with text have none.
bool XmlParser::ReadContent(size_t nameOffset, size_t nameLength, int depth, bool wantsValue)
{
    XmlValueBuilder value(wantsValue);
    enum { Unknown, Nodes, Text } children = Unknown;
    for (;;) {
        if (!value.Started())
            SkipWhitespace();
        Ensure(kCDataOpenLength);
        if (*cursor == '\0')
            return Fail(kLessMissing);
        if (*cursor != '<') {
            if (!ReadText(value))
                return false;
            continue;
        }
        if (cursor[1] == '/') {
            char* end = FindCloseTagEnd(nameOffset, nameLength);
            if (end == nullptr)
                return false;
            *end = '\0';
            cursor = end + 1;
            return handler->EndElement(value.Release()) || Fail(handler->Error());
        }
        if (IsCDataStart(cursor)) {
            if (!ReadCData(value))
                return false;
            continue;
        }
        if (IsSkippedInContent(cursor)) {
            if (!SkipMarkupDeclaration())
                return false;
            continue;
        }
        if (children == Unknown)
            children = KeepsMarkup(names.get() + nameOffset, nameLength) ? Text : Nodes;
        if (children == Text) {
            if (!ReadElementAsText(value, depth + 1))
                return false;
            value.MarkContent();
            continue;
        }
        if (!ParseElement(depth + 1))
            return false;
    }
}

// Cursor at the "<" of a start tag inside a text element: the element is
// appended to value as written, its tags as they stand and its content by
// the rule of the text around it, without white space left out. The text is
// not changed.
bool XmlParser::ReadElementAsText(XmlValueBuilder& value, int depth)
{
    if (depth > kMaxDepth)
        return Fail(kNestingTooDeep);
    char* end = FindTagEnd();
    if (end == nullptr)
        return Fail(kGreaterMissing);
    size_t nameLength = StartTagNameLength(cursor, end);
    bool isEmpty = end > cursor + 1 && end[-1] == '/';
    if (!AppendMarkup(value, cursor, end + 1))
        return Fail(kOutOfMemory);
    size_t nameOffset = 0;
    if (!isEmpty && !PushName(cursor + 1, nameLength, &nameOffset))
        return Fail(kOutOfMemory);
    cursor = end + 1;
    if (isEmpty)
        return true;
    for (;;) {
        Ensure(kCDataOpenLength);
        if (*cursor == '\0')
            return Fail(kLessMissing);
        if (*cursor != '<') {
            if (!ReadText(value))
                return false;
            continue;
        }
        if (cursor[1] == '/') {
            char* closeEnd = FindCloseTagEnd(nameOffset, nameLength);
            if (closeEnd == nullptr)
                return false;
            if (!AppendMarkup(value, cursor, closeEnd + 1))
                return Fail(kOutOfMemory);
            cursor = closeEnd + 1;
            namesLength = nameOffset;
            return true;
        }
        if (IsCDataStart(cursor)) {
            if (!ReadCData(value))
                return false;
            continue;
        }
        if (IsSkippedInContent(cursor)) {
            if (!SkipMarkupDeclaration())
                return false;
            continue;
        }
        if (!ReadElementAsText(value, depth + 1))
            return false;
    }
}

// Cursor at "</": the ">" of the close tag when it closes the element of
// that name (white space may stand before the ">"); null after Fail.
char* XmlParser::FindCloseTagEnd(size_t nameOffset, size_t nameLength)
{
    char* end = FindByte(2, '>');
    if (end == nullptr) {
        Fail(kGreaterMissing);
        return nullptr;
    }
    char* closeName = cursor + 2;
    char* closeNameEnd = end;
    while (closeNameEnd != closeName && XmlIs(closeNameEnd[-1], kXmlSpace))
        --closeNameEnd;
    if (static_cast<size_t>(closeNameEnd - closeName) != nameLength ||
        std::memcmp(closeName, names.get() + nameOffset, nameLength) != 0) {
        // The ">" compared is cut like one that matched, as it always was.
        *end = '\0';
        Fail(kCloseMismatch);
        return nullptr;
    }
    return end;
}

// A CDATA section is a piece of the value as written, but for its line ends.
bool XmlParser::ReadCData(XmlValueBuilder& value)
{
    char* end;
    for (;;) {
        end = std::strstr(cursor + kCDataOpenLength, "]]>");
        if (end != nullptr)
            break;
        if (!More())
            return Fail(kLessMissing);
    }
    if (!AppendMarkup(value, cursor + kCDataOpenLength, end))
        return Fail(kOutOfMemory);
    value.MarkContent();
    cursor = end + kCDataCloseLength;
    return true;
}

// One text piece: it runs to the next "<" that starts no comment, processing
// instruction or document type declaration; those are left out of it. The
// cursor stays on that "<". A piece of literal white space alone is kept only
// if a piece follows it. Streamed, the piece is whole in the window before it
// is decoded; positions are kept from the cursor, which a block read moves.
bool XmlParser::ReadText(XmlValueBuilder& value)
{
    size_t scan = 0;
    size_t at;
    bool hasMarkup = false;
    for (;;) {
        char* found = FindByte(scan, '<');
        if (found == nullptr)
            return Fail(kLessMissing);
        at = static_cast<size_t>(found - cursor);
        Ensure(at + kCDataOpenLength);
        if (!IsSkippedInContent(cursor + at))
            break;
        const char* after;
        while ((after = SkipInContent(cursor + at)) == nullptr) {
            if (!More())
                return Fail(kGreaterMissing);
        }
        scan = static_cast<size_t>(after - cursor);
        hasMarkup = true;
    }
    char* begin = cursor;
    char* end = cursor + at;
    if (!value.Kept()) {
        cursor = end;
        return true;
    }
    size_t rawLength = at;
    // Decoding only shortens, so the raw length is room enough.
    if (!value.Reserve(rawLength))
        return Fail(kOutOfMemory);
    char* out = value.End();
    bool hasReference = std::memchr(begin, '&', rawLength) != nullptr;
    size_t length;
    if (!hasMarkup && !hasReference && std::memchr(begin, '\r', rawLength) == nullptr) {
        std::memcpy(out, begin, rawLength);
        length = rawLength;
    } else {
        length = DecodeTextValue(begin, end, out);
    }
    value.Commit(length);
    // Only literal white space is left out: a reference to a blank counts.
    if (!value.Started() || hasReference || !IsAllWhitespace(out, length))
        value.MarkContent();
    cursor = end;
    return true;
}
