#include "xml/xml_entities.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "xml/xml_byte_buffer.h"
#include "xml/xml_char_class.h"
#include "xml/xml_markup.h"
#include "xml/xml_text_value.h"

namespace {

// Entity names are read up to this many bytes; a longer one is no
// reference that is expanded.
constexpr size_t kMaxNameLength = 256;

struct Entity {
    const char* name;
    size_t nameLength;
    std::unique_ptr<char[]> value;  // the replacement text
    size_t valueLength;
};

class EntityTable {
public:
    size_t Count() const { return count; }
    const Entity* Find(const char* name, size_t nameLength) const
    {
        for (size_t i = 0; i < count; ++i)
            if (items[i].nameLength == nameLength && std::memcmp(items[i].name, name, nameLength) == 0)
                return &items[i];
        return nullptr;
    }
    // False when memory ran out.
    bool Add(const char* name, size_t nameLength, std::unique_ptr<char[]> value, size_t valueLength)
    {
        // The first declaration of a name is the one that counts.
        if (Find(name, nameLength) != nullptr)
            return true;
        if (count == capacity) {
            size_t grown = capacity * 2 + 4;
            std::unique_ptr<Entity[]> block(new (std::nothrow) Entity[grown]);
            if (block == nullptr)
                return false;
            for (size_t i = 0; i < count; ++i)
                block[i] = std::move(items[i]);
            items = std::move(block);
            capacity = grown;
        }
        items[count++] = Entity{name, nameLength, std::move(value), valueLength};
        return true;
    }

private:
    std::unique_ptr<Entity[]> items;
    size_t count = 0;
    size_t capacity = 0;
};

bool IsNameByte(char c)
{
    return !XmlIs(c, kXmlSpace) && c != ';' && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'' &&
           c != '%' && c != '\0';
}

// p at a quote: past the matching one, or null.
const char* SkipQuoted(const char* p)
{
    const char* close = std::strchr(p + 1, *p);
    return close != nullptr ? close + 1 : nullptr;
}

// p inside a declaration of the internal subset: past its ">", quoted
// literals passed over whole; null when the text ends first.
const char* SkipDeclaration(const char* p)
{
    for (;;) {
        switch (*p) {
        case '\0': return nullptr;
        case '>': return p + 1;
        case '"':
        case '\'':
            p = SkipQuoted(p);
            if (p == nullptr)
                return nullptr;
            break;
        default: ++p;
        }
    }
}

const char* SkipSpace(const char* p)
{
    while (XmlIs(*p, kXmlSpace))
        ++p;
    return p;
}

// The replacement text of an entity value literal [begin, end): its
// character references decoded; references to entities stay, to be expanded
// where the entity is used.
std::unique_ptr<char[]> ReplacementText(const char* begin, const char* end, size_t* length)
{
    std::unique_ptr<char[]> value(new (std::nothrow) char[static_cast<size_t>(end - begin) + 1]);
    if (value == nullptr)
        return nullptr;
    char* o = value.get();
    const char* p = begin;
    while (p != end) {
        if (p[0] == '&' && p + 1 != end && p[1] == '#') {
            size_t written = 0;
            const char* after = DecodeCharacterReference(p, end, o, &written);
            if (after != nullptr) {
                o += written;
                p = after;
                continue;
            }
        }
        *o++ = *p++;
    }
    *o = '\0';
    *length = static_cast<size_t>(o - value.get());
    return value;
}

// p at "<!ENTITY": records an internal general entity; passes over
// parameter entities and external ones. Returns past the declaration, or
// null at the end of the text (the reader then reports it).
const char* ReadEntityDeclaration(const char* p, EntityTable& table, bool* outOfMemory)
{
    const char* q = SkipSpace(p + 8);
    if (*q == '%' || q == p + 8)
        return SkipDeclaration(q);
    const char* name = q;
    while (IsNameByte(*q))
        ++q;
    size_t nameLength = static_cast<size_t>(q - name);
    const char* literal = SkipSpace(q);
    if (nameLength == 0 || literal == q || (*literal != '"' && *literal != '\''))
        return SkipDeclaration(literal);
    const char* after = SkipQuoted(literal);
    if (after == nullptr)
        return nullptr;
    size_t valueLength = 0;
    std::unique_ptr<char[]> value = ReplacementText(literal + 1, after - 1, &valueLength);
    if (value == nullptr || !table.Add(name, nameLength, std::move(value), valueLength)) {
        *outOfMemory = true;
        return nullptr;
    }
    return SkipDeclaration(after);
}

// p at "<!DOCTYPE": the entities of its internal subset.
bool ReadDoctype(const char* p, EntityTable& table)
{
    p += 9;
    // The name and an external identifier, up to the subset's "[".
    for (;;) {
        if (*p == '\0' || *p == '>')
            return true;
        if (*p == '"' || *p == '\'') {
            p = SkipQuoted(p);
            if (p == nullptr)
                return true;
            continue;
        }
        if (*p == '[')
            break;
        ++p;
    }
    ++p;
    bool outOfMemory = false;
    while (p != nullptr && *p != '\0' && *p != ']') {
        if (std::strncmp(p, "<!ENTITY", 8) == 0)
            p = ReadEntityDeclaration(p, table, &outOfMemory);
        else if (IsCommentStart(p))
            p = SkipComment(p);
        else if (IsProcessingInstructionStart(p))
            p = SkipProcessingInstruction(p);
        else if (*p == '<')
            p = SkipDeclaration(p);
        else
            ++p;
    }
    return !outOfMemory;
}

// The document type before the root, as the reader finds the root: past
// white space, declarations, processing instructions and comments. Null
// when there is none.
const char* FindDoctype(const char* p)
{
    if (std::strncmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    for (;;) {
        p = SkipSpace(p);
        if (IsDoctypeStart(p))
            return p;
        if (IsCommentStart(p)) {
            p = SkipComment(p);
        } else if (p[0] == '<' && p[1] == '?') {
            p = std::strchr(p, '>');
            if (p != nullptr)
                ++p;
        } else {
            return nullptr;
        }
        if (p == nullptr)
            return nullptr;
    }
}

class Expander {
public:
    Expander(const EntityTable& entities, size_t textLength)
        : table(entities), budget(8u * 1024 * 1024 + (textLength < SIZE_MAX / 8 ? textLength * 4 : SIZE_MAX / 2))
    {
    }

    // Copies [p, end) to out with the references in its text expanded.
    XmlEntityExpansion Expand(const char* p, const char* end, int depth)
    {
        while (p != end) {
            const char* stop = p;
            while (stop != end && *stop != '&' && *stop != '<')
                ++stop;
            if (!out.Append(p, static_cast<size_t>(stop - p)))
                return XmlEntityExpansion::OutOfMemory;
            p = stop;
            if (p == end)
                break;
            if (*p == '<') {
                const char* after = MarkupEnd(p, end);
                if (!out.Append(p, static_cast<size_t>(after - p)))
                    return XmlEntityExpansion::OutOfMemory;
                p = after;
                continue;
            }
            const char* name = p + 1;
            const char* q = name;
            while (q != end && IsNameByte(*q) && static_cast<size_t>(q - name) <= kMaxNameLength)
                ++q;
            const Entity* entity =
                q != end && *q == ';' ? table.Find(name, static_cast<size_t>(q - name)) : nullptr;
            if (entity == nullptr) {
                if (!out.Append("&", 1))
                    return XmlEntityExpansion::OutOfMemory;
                ++p;
                continue;
            }
            if (depth >= kMaxEntityDepth || entity->valueLength > budget)
                return XmlEntityExpansion::TooLarge;
            budget -= entity->valueLength;
            XmlEntityExpansion inner = Expand(entity->value.get(), entity->value.get() + entity->valueLength, depth + 1);
            if (inner != XmlEntityExpansion::Expanded)
                return inner;
            p = q + 1;
        }
        return XmlEntityExpansion::Expanded;
    }

    // The expanded text, zero-terminated; null when memory ran out.
    std::unique_ptr<char[]> Release() { return out.Reserve(0) ? out.Release(out.Length()) : nullptr; }

private:
    // p at "<": past the markup that starts there, in which nothing is
    // expanded; end when it is not closed before end (the reader then
    // reports it).
    static const char* MarkupEnd(const char* p, const char* end)
    {
        const char* closer = ">";
        size_t closerLength = 1;
        if (IsCommentStart(p)) {
            closer = "-->";
            closerLength = 3;
        } else if (IsCDataStart(p)) {
            closer = "]]>";
            closerLength = 3;
        } else if (IsProcessingInstructionStart(p)) {
            closer = "?>";
            closerLength = 2;
        } else if (IsDoctypeStart(p)) {
            const char* after = SkipDoctype(p);
            return after != nullptr && after <= end ? after : end;
        }
        const char* q = p + 1;
        char quote = '\0';
        for (; q + closerLength <= end; ++q) {
            // A ">" in a quoted attribute value does not end a tag.
            if (closerLength == 1 && quote == '\0' && (*q == '"' || *q == '\'') && q[-1] == '=') {
                quote = *q;
                continue;
            }
            if (quote != '\0') {
                if (*q == quote)
                    quote = '\0';
                continue;
            }
            if (std::memcmp(q, closer, closerLength) == 0)
                return q + closerLength;
        }
        return end;
    }

    const EntityTable& table;
    size_t budget;
    XmlByteBuffer out;
};

}  // namespace

XmlEntityExpansion ExpandInternalEntities(const char* text, std::unique_ptr<char[]>* expanded)
{
    const char* doctype = FindDoctype(text);
    if (doctype == nullptr)
        return XmlEntityExpansion::None;
    EntityTable table;
    if (!ReadDoctype(doctype, table))
        return XmlEntityExpansion::OutOfMemory;
    if (table.Count() == 0)
        return XmlEntityExpansion::None;
    size_t length = std::strlen(text);
    Expander expander(table, length);
    XmlEntityExpansion result = expander.Expand(text, text + length, 0);
    if (result != XmlEntityExpansion::Expanded)
        return result;
    *expanded = expander.Release();
    return *expanded != nullptr ? XmlEntityExpansion::Expanded : XmlEntityExpansion::OutOfMemory;
}
