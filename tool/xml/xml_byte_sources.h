#ifndef LUMTRA_XML_XML_BYTE_SOURCES_H
#define LUMTRA_XML_XML_BYTE_SOURCES_H

#include <cstddef>
#include <cstdio>

#include "xml/xml_text_source.h"

// The bytes of a text in memory, at most maxBlock at a time (the reader's
// tests give it tiny blocks).
class MemoryByteSource : public XmlTextSource {
public:
    MemoryByteSource(const char* bytes, size_t size, size_t maxBlock);
    size_t Read(char* buffer, size_t capacity) override;

private:
    const char* next;
    size_t left;
    size_t maxBlock;
};

// The bytes of an open file from where it stands, one read at a time. A read
// that fails ends the bytes; Failed() then says so.
class FileByteSource : public XmlTextSource {
public:
    explicit FileByteSource(FILE* opened) : file(opened) {}
    size_t Read(char* buffer, size_t capacity) override;
    bool Failed() const { return failed; }

private:
    FILE* file;
    bool failed = false;
};

// The bytes of another source, after a first part of them read ahead (to
// find the encoding), checked for NUL: XML allows none, and the reader's
// window is zero-terminated. The bytes end before a NUL; NulSeen() and
// NulOffset() (from the first byte) then say where it was.
class NulCheckedSource : public XmlTextSource {
public:
    NulCheckedSource(const char* readAhead, size_t readAheadSize, XmlTextSource* restSource)
        : ahead(readAhead), aheadLeft(readAheadSize), rest(restSource)
    {
    }
    size_t Read(char* buffer, size_t capacity) override;
    bool NulSeen() const { return nulSeen; }
    size_t NulOffset() const { return offset; }

private:
    const char* ahead;
    size_t aheadLeft;
    XmlTextSource* rest;
    size_t offset = 0;
    bool nulSeen = false;
};

// Reads source to its end, keeping nothing.
void DrainSource(XmlTextSource* source);

#endif
