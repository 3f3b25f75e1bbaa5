#ifndef LUMTRA_XML_XML_TEXT_SOURCE_H
#define LUMTRA_XML_XML_TEXT_SOURCE_H

#include <cstddef>

// Where a streamed reader (xml_parser.h) gets its text from, block by block:
// a file, a conversion to UTF-8, an archive entry being inflated. The text
// holds no zero byte (a source that meets one ends there and says so in its
// own way).
class XmlTextSource {
public:
    virtual ~XmlTextSource() = default;

    // Writes at most capacity (at least 1) bytes of the text into buffer and
    // returns how many; 0 at the end of the text, or after a fault that the
    // source keeps for its owner to report.
    virtual size_t Read(char* buffer, size_t capacity) = 0;
};

#endif
