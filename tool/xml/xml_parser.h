#ifndef LUMTRA_XML_XML_PARSER_H
#define LUMTRA_XML_XML_PARSER_H

#include <cstddef>
#include <memory>

class XmlContentHandler;
class XmlTextSource;
class XmlValueBuilder;

// One pass of the reader over one text, whose elements go to a handler as
// they are read. Every fault ends the pass: Fail stores its message in error
// and each level returns false at once.
//
// The text is either whole in memory, zero-terminated and writable, or
// streamed from a source into a window of the reader's own: the window holds
// the markup or text piece being read and grows only while one does not fit,
// so a file is never held whole. Every scan that meets the window's end
// reads the next block and looks again, so the answers are those the whole
// text gives, wherever the blocks end.
class XmlParser {
public:
    // textElements: null, or a null-terminated list of local names (at most
    // kMaxTextElements are looked at) whose elements keep the markup of their
    // children as text.
    XmlParser(char* text, const char* const* textElements, XmlContentHandler* handler);
    // Streamed: blockSize bytes asked of source at a time (more while a piece
    // longer than that is read).
    XmlParser(XmlTextSource* source, size_t blockSize, const char* const* textElements, XmlContentHandler* handler);
    ~XmlParser();
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    static constexpr int kMaxTextElements = 8;
    // Elements nest by recursion; the bound keeps hostile input from
    // overflowing the stack. Real KML nests a dozen levels at most. Inline
    // markup kept as text counts too.
    static constexpr int kMaxDepth = 256;

    // Reads the first element of the text; what follows its close tag is not
    // looked at. Names are cut out of the text in place (zero bytes written
    // after them).
    bool ParseDocument();

    const char* Error() const { return error; }

    // Streamed, when set: a document type declaration before the root stops
    // the pass (ParseDocument false, StoppedAtDoctype true), so that its
    // entities can be expanded over the rest of the text, which TakeRest
    // then gives whole.
    void StopAtDoctype() { stopAtDoctype = true; }
    bool StoppedAtDoctype() const { return stoppedAtDoctype; }
    // The text from the declaration on, read to its end, zero-terminated,
    // its length in *size; null when memory ran out.
    std::unique_ptr<char[]> TakeRest(size_t* size);

    // Streamed: memory for the window ran out (the pass failed with "Out of
    // memory").
    bool WindowOutOfMemory() const { return windowOutOfMemory; }

private:
    bool ParseElement(int depth);
    bool FindStartTag(int depth);
    bool ReadContent(size_t nameOffset, size_t nameLength, int depth, bool wantsValue);
    bool ReadElementAsText(XmlValueBuilder& value, int depth);
    char* FindCloseTagEnd(size_t nameOffset, size_t nameLength);
    char* FindTagEnd();
    char* FindByte(size_t from, char byte);
    bool More();
    void Ensure(size_t bytes);
    bool PushName(const char* name, size_t length, size_t* offset);
    bool ReadCData(XmlValueBuilder& value);
    bool ReadText(XmlValueBuilder& value);
    bool SkipMarkupDeclaration();
    bool KeepsMarkup(const char* name, size_t nameLength) const;
    void SkipWhitespace();
    bool Fail(const char* message);

    char* cursor;
    // Streamed: the window's text ends at limit (a zero byte there).
    XmlTextSource* source;
    size_t blockSize;
    std::unique_ptr<char[]> window;
    size_t windowCapacity;
    char* limit;
    bool atEnd;
    bool windowOutOfMemory;
    bool stopAtDoctype;
    bool stoppedAtDoctype;
    // The names of the open elements, one after the other, for their close
    // tags: a streamed window does not keep them.
    std::unique_ptr<char[]> names;
    size_t namesLength;
    size_t namesCapacity;
    XmlContentHandler* handler;
    const char* const* textElementNames;
    size_t textElementLengths[kMaxTextElements];
    int textElementCount;
    const char* error;
};

#endif
