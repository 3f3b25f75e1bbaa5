#ifndef LUMTRA_XML_XML_VALUE_BUILDER_H
#define LUMTRA_XML_XML_VALUE_BUILDER_H

#include <cstddef>
#include <memory>

#include "xml/xml_byte_buffer.h"

// An element's text value as its pieces (text, CDATA sections, inline markup)
// are read, in an XmlByteBuffer: an element of one text piece, the usual
// case, costs one allocation and one copy. A piece of white space alone after
// the last other piece is left out: Release cuts the value at the end of the
// last piece marked as content. A value nobody reads is not kept: the reader
// then scans its pieces without building it.
class XmlValueBuilder {
public:
    explicit XmlValueBuilder(bool kept = true) : keeps(kept) {}

    // Room for more bytes after the value (and its terminator); false when
    // memory is exhausted.
    bool Reserve(size_t more) { return bytes.Reserve(more); }
    // Where the next bytes go; Commit counts those written there.
    char* End() { return bytes.End(); }
    void Commit(size_t written) { bytes.Commit(written); }
    bool Append(const char* piece, size_t count) { return bytes.Append(piece, count); }

    // The bytes so far end with a piece that counts; a piece was read.
    void MarkContent()
    {
        contentEnd = bytes.Length();
        started = true;
    }
    // True once a piece that counts has been read: white space after it is
    // kept when another piece follows.
    bool Started() const { return started; }
    // False when the pieces are only scanned: nothing is appended then.
    bool Kept() const { return keeps; }
    size_t Length() const { return bytes.Length(); }

    // The value, zero-terminated, handed to the caller; null when no piece
    // was read or the value is not kept.
    std::unique_ptr<char[]> Release()
    {
        if (!started || !keeps)
            return nullptr;
        size_t end = contentEnd;
        contentEnd = 0;
        started = false;
        return bytes.Release(end);
    }

private:
    XmlByteBuffer bytes;
    size_t contentEnd = 0;
    bool started = false;
    bool keeps = true;
};

#endif
