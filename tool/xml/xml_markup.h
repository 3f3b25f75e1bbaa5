#ifndef LUMTRA_XML_XML_MARKUP_H
#define LUMTRA_XML_XML_MARKUP_H

// Scans over the markup the reader recognises, on zero-terminated text. Each
// scan stops at the terminating zero; the Is... tests read no byte past it.

inline bool IsCommentStart(const char* p)
{
    return p[0] == '<' && p[1] == '!' && p[2] == '-' && p[3] == '-';
}

inline bool IsCDataStart(const char* p)
{
    return p[0] == '<' && p[1] == '!' && p[2] == '[' && p[3] == 'C' && p[4] == 'D' &&
           p[5] == 'A' && p[6] == 'T' && p[7] == 'A' && p[8] == '[';
}

inline bool IsDoctypeStart(const char* p)
{
    return p[0] == '<' && p[1] == '!' && p[2] == 'D' && p[3] == 'O' && p[4] == 'C' &&
           p[5] == 'T' && p[6] == 'Y' && p[7] == 'P' && p[8] == 'E';
}

inline bool IsProcessingInstructionStart(const char* p)
{
    return p[0] == '<' && p[1] == '?';
}

// Markup that stands in content without being part of it: comments,
// processing instructions and document type declarations (which no
// well-formed file has there, but files that were read before may).
inline bool IsSkippedInContent(const char* p)
{
    return IsCommentStart(p) || IsProcessingInstructionStart(p) || IsDoctypeStart(p);
}

// Bytes of "<![CDATA[" and of the "]]>" that ends the section.
constexpr int kCDataOpenLength = 9;
constexpr int kCDataCloseLength = 3;

// p at "<!--": just past the "-->" that ends the comment, or null when the
// text ends first.
const char* SkipComment(const char* p);
inline char* SkipComment(char* p)
{
    return const_cast<char*>(SkipComment(static_cast<const char*>(p)));
}

// p at "<?" in content: just past the "?>" that ends the processing
// instruction, or null when the text ends first.
const char* SkipProcessingInstruction(const char* p);

// p at markup that IsSkippedInContent: just past it, or null when the text
// ends first.
const char* SkipInContent(const char* p);
inline char* SkipInContent(char* p)
{
    return const_cast<char*>(SkipInContent(static_cast<const char*>(p)));
}

// p at "<!DOCTYPE": just past its ">", which lies outside quoted literals and
// outside the internal subset in brackets; null when the text ends first.
const char* SkipDoctype(const char* p);
inline char* SkipDoctype(char* p)
{
    return const_cast<char*>(SkipDoctype(static_cast<const char*>(p)));
}

// p at the "<" of a start tag: its ">". A ">" inside a quoted attribute value
// does not end the tag. When the tag is not well formed (a quote that is not
// closed before the next "<", or a "<" inside it), the first ">" after the
// "<" ends it, the reading such files have always had. Null when there is no
// ">" before the end of the text. *reachedEnd (when given) is set when the
// answer depended on where the text ends: a reader that has more text to come
// asks again with it.
char* FindStartTagEnd(char* p, bool* reachedEnd = nullptr);

#endif
