#include "xml/xml_markup.h"

#include <cstring>

#include "xml/xml_char_class.h"

const char* SkipComment(const char* p)
{
    // XML forbids "--" inside a comment but readers accept it; only "-->"
    // ends one. The search starts after "<!--" so that "<!-->" is no comment
    // of its own.
    const char* end = std::strstr(p + 4, "-->");
    return end != nullptr ? end + 3 : nullptr;
}

const char* SkipProcessingInstruction(const char* p)
{
    const char* end = std::strstr(p + 2, "?>");
    return end != nullptr ? end + 2 : nullptr;
}

const char* SkipInContent(const char* p)
{
    if (IsCommentStart(p))
        return SkipComment(p);
    if (IsProcessingInstructionStart(p))
        return SkipProcessingInstruction(p);
    return SkipDoctype(p);
}

const char* SkipDoctype(const char* p)
{
    int subsetDepth = 0;
    for (p += 9;; ++p) {
        switch (*p) {
        case '\0':
            return nullptr;
        case '"':
        case '\'': {
            // System and public identifiers and entity values may hold ">".
            const char* close = std::strchr(p + 1, *p);
            if (close == nullptr)
                return nullptr;
            p = close;
            break;
        }
        case '<':
            // Comments in the internal subset may hold quotes and brackets.
            if (IsCommentStart(p)) {
                const char* after = SkipComment(p);
                if (after == nullptr)
                    return nullptr;
                p = after - 1;
            }
            break;
        case '[':
            ++subsetDepth;
            break;
        case ']':
            if (subsetDepth > 0)
                --subsetDepth;
            break;
        case '>':
            if (subsetDepth == 0)
                return p + 1;
            break;
        default:
            break;
        }
    }
}

namespace {

// A quote opens an attribute value only after "=" (white space may stand
// between); anywhere else it is a plain byte, as in a name like it's.
bool OpensAttributeValue(const char* tagStart, const char* quote)
{
    const char* q = quote;
    while (q > tagStart && XmlIs(q[-1], kXmlSpace))
        --q;
    return q > tagStart && q[-1] == '=';
}

}  // namespace

char* FindStartTagEnd(char* p, bool* reachedEnd)
{
    bool ignored = false;
    if (reachedEnd == nullptr)
        reachedEnd = &ignored;
    char* tagStart = p + 1;
    char* q = tagStart;
    for (;;) {
        while (!XmlIs(*q, kXmlTagStop))
            ++q;
        char c = *q;
        if (c == '>')
            return q;
        if (c == '\0') {
            *reachedEnd = true;
            return nullptr;
        }
        if (c == '<') {
            char* end = std::strchr(tagStart, '>');
            *reachedEnd = end == nullptr;
            return end;
        }
        if (!OpensAttributeValue(tagStart, q)) {
            ++q;
            continue;
        }
        char* close = q + 1;
        while (*close != c && *close != '<' && *close != '\0')
            ++close;
        if (*close != c) {
            *reachedEnd = *reachedEnd || *close == '\0';
            char* end = std::strchr(tagStart, '>');
            *reachedEnd = *reachedEnd || end == nullptr;
            return end;
        }
        q = close + 1;
    }
}
