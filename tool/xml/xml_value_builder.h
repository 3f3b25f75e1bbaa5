#ifndef LUMTRA_XML_XML_VALUE_BUILDER_H
#define LUMTRA_XML_XML_VALUE_BUILDER_H

#include <cstddef>
#include <memory>
#include <utility>

// An element's text value as its pieces (text, CDATA sections, inline markup)
// are read. The first piece gets a block of exactly its size, so an element
// of one text piece, the usual case, costs one allocation and one copy; later
// pieces grow the block by doubling. A piece of white space alone after the
// last other piece is left out: Release cuts the value at the end of the
// last piece marked as content. A value nobody reads is not kept: the reader
// then scans its pieces without building it.
class XmlValueBuilder {
public:
    explicit XmlValueBuilder(bool kept = true) : keeps(kept) {}
    XmlValueBuilder(const XmlValueBuilder&) = delete;
    XmlValueBuilder& operator=(const XmlValueBuilder&) = delete;

    // Room for more bytes after the value (and its terminator); false when
    // memory is exhausted. Inline: every element with text asks once.
    bool Reserve(size_t more)
    {
        return more < capacity - length || Grow(more);
    }
    // Where the next bytes go; Commit counts those written there.
    char* End() { return data.get() + length; }
    void Commit(size_t written) { length += written; }
    bool Append(const char* bytes, size_t count);

    // The bytes so far end with a piece that counts; a piece was read.
    void MarkContent()
    {
        contentEnd = length;
        started = true;
    }
    // True once a piece that counts has been read: white space after it is
    // kept when another piece follows.
    bool Started() const { return started; }
    // False when the pieces are only scanned: nothing is appended then.
    bool Kept() const { return keeps; }
    size_t Length() const { return length; }

    // The value, zero-terminated, handed to the caller; null when no piece
    // was read or the value is not kept.
    std::unique_ptr<char[]> Release()
    {
        if (!started || !keeps)
            return nullptr;
        data[contentEnd] = '\0';
        length = capacity = contentEnd = 0;
        started = false;
        return std::move(data);
    }

private:
    bool Grow(size_t more);

    std::unique_ptr<char[]> data;
    size_t length = 0;
    size_t capacity = 0;
    size_t contentEnd = 0;
    bool started = false;
    bool keeps = true;
};

#endif
