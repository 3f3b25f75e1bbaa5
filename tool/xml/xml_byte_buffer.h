#ifndef LUMTRA_XML_XML_BYTE_BUFFER_H
#define LUMTRA_XML_XML_BYTE_BUFFER_H

#include <cstddef>
#include <memory>
#include <utility>

// Bytes appended piece after piece, always with room for a terminator after
// them, in a block that never throws. The first piece gets a block of
// exactly its size, so a text of one piece (an element's value, the usual
// case) costs one allocation and one copy; later pieces grow the block by
// doubling.
class XmlByteBuffer {
public:
    // Room for more bytes after those held (and a terminator); false when
    // memory is exhausted. Inline: every element with text asks once.
    bool Reserve(size_t more)
    {
        return more < capacity - length || Grow(more);
    }
    // Where the next bytes go; Commit counts those written there.
    char* End() { return data.get() + length; }
    void Commit(size_t written) { length += written; }
    bool Append(const char* bytes, size_t count);
    size_t Length() const { return length; }

    // The first kept bytes (at most Length()), zero-terminated, handed to the
    // caller; the buffer is empty again. Room was reserved before.
    std::unique_ptr<char[]> Release(size_t kept)
    {
        data[kept] = '\0';
        length = capacity = 0;
        return std::move(data);
    }

private:
    bool Grow(size_t more);

    std::unique_ptr<char[]> data;
    size_t length = 0;
    size_t capacity = 0;
};

#endif
