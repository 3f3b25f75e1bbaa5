#ifndef LUMTRA_XML_XML_CONTENT_HANDLER_H
#define LUMTRA_XML_XML_CONTENT_HANDLER_H

#include <cstddef>
#include <memory>

// What the reader (xml_parser.h) hands on as it reads: each element as it
// starts and as it ends, in document order. Elements kept as text inside a
// text element are part of that element's value, not elements of their own.
class XmlContentHandler {
public:
    virtual ~XmlContentHandler() = default;

    // An element starts. name is its name as written, nameLength bytes,
    // zero-terminated. A streamed reader's window moves on, so it is valid
    // during the call only; over a whole text it is cut out of the text in
    // place and stays as long as the text.
    // *wantsValue says whether the element's text value is built (it starts
    // false): the value of an element nobody reads costs no memory. False
    // stops the reader with Error().
    virtual bool StartElement(const char* name, size_t nameLength, bool* wantsValue) = 0;

    // The element that started last and is still open ends. value is its text
    // value, handed over, null when it has none or it was not wanted.
    // False stops the reader with Error().
    virtual bool EndElement(std::unique_ptr<char[]> value) = 0;

    // The message with which the reader stops after a false above.
    virtual const char* Error() const = 0;
};

#endif
