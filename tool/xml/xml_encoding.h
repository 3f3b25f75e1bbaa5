#ifndef LUMTRA_XML_XML_ENCODING_H
#define LUMTRA_XML_XML_ENCODING_H

#include <cstddef>

#include "xml/xml_text_source.h"

// The character encoding of an XML file, from its byte-order mark or the
// encoding of its XML declaration, and its conversion to the UTF-8 that the
// reader reads.
enum class XmlEncoding {
    // Read as the bytes stand: UTF-8, no declaration, a declaration of UTF-8
    // or US-ASCII (whose bytes above 7F are undefined, so read as without
    // one), or of UTF-16 on a file whose bytes are not UTF-16.
    AsWritten,
    Utf16LittleEndian,
    Utf16BigEndian,
    Latin1,
    Windows1252,
    // A declaration of any other encoding.
    Unsupported,
};

struct XmlEncodingFound {
    XmlEncoding encoding;
    // Bytes of a byte-order mark at the start, which the conversion drops.
    size_t byteOrderMark;
    // For Unsupported: the declared name as written, within the text.
    const char* name;
    size_t nameLength;
};

// A UTF-8 byte-order mark gives AsWritten (the reader skips it), UTF-16's in
// either order gives that order; without one, a declaration written in
// UTF-16 ("<?xml" in 16-bit units) is read in the order its first "<"
// shows, and one in 8-bit bytes by its encoding name, compared ignoring case.
XmlEncodingFound FindXmlEncoding(const char* text, size_t size);

// The text of size bytes as a new zero-terminated UTF-8 text (new[]) in
// *converted, its length in *convertedSize. Bytes that the encoding leaves
// undefined (81 8D 8F 90 9D in Windows-1252) stay as they are, as in a file
// without a declaration; a lone UTF-16 surrogate takes its 3-byte form, an
// odd last byte of UTF-16 is dropped.
enum class XmlConversion { Converted, OutOfMemory, NulCharacter };
// NulCharacter: the text holds U+0000, which no XML file may; *nulOffset is
// its byte offset in the file.
XmlConversion ConvertToUtf8(const char* text, size_t size, const XmlEncodingFound& found, char** converted,
                            size_t* convertedSize, size_t* nulOffset);

// The same conversion as a stream: the bytes read ahead (from the file's
// start), then the rest of another source, converted block by block. An odd
// byte and a high surrogate wait at a block's end for the next block. The
// text ends before a NUL (a zero byte in an 8-bit encoding, a zero unit in
// UTF-16); NulSeen() and NulOffset() (its byte offset in the file) then say
// where it was.
class XmlDecodingSource : public XmlTextSource {
public:
    XmlDecodingSource(const XmlEncodingFound& found, const char* readAhead, size_t readAheadSize,
                      XmlTextSource* rest);
    size_t Read(char* buffer, size_t capacity) override;
    bool NulSeen() const { return nulSeen; }
    size_t NulOffset() const { return nulOffset; }

private:
    bool NextByte(unsigned char* byte);
    // One character's UTF-8 into pending; false at the end of the text.
    bool DecodeOne();

    XmlEncoding encoding;
    const char* ahead;
    size_t aheadLeft;
    XmlTextSource* rest;
    char input[65536];
    size_t inputLength = 0;
    size_t inputPosition = 0;
    bool restEnded = false;
    // Bytes of the file taken so far, the byte-order mark included.
    size_t offset = 0;
    size_t skip;
    // A UTF-16 unit read ahead after a high surrogate that it did not pair.
    bool haveUnit = false;
    char16_t unitAhead = 0;
    char pending[4];
    int pendingLength = 0;
    int pendingPosition = 0;
    bool ended = false;
    bool nulSeen = false;
    size_t nulOffset = 0;
};

#endif
