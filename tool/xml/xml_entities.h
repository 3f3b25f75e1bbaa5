#ifndef LUMTRA_XML_XML_ENTITIES_H
#define LUMTRA_XML_XML_ENTITIES_H

#include <memory>

// The general entities that a file declares in the internal subset of its
// document type (<!DOCTYPE kml [<!ENTITY org "Turismo">]>), expanded before
// the reader reads the text. Nothing is ever fetched: a reference to an
// external entity (SYSTEM, PUBLIC), a parameter entity or an undeclared one
// stays as written, and so does every reference outside text (in tags,
// comments, CDATA sections, processing instructions).
enum class XmlEntityExpansion {
    // No internal entity declared: the text is read as it is.
    None,
    Expanded,
    // Nested more than kMaxEntityDepth deep (a reference to itself
    // included), or the replacements adding more than the bound below.
    TooLarge,
    OutOfMemory,
};

// Replacements may nest this deep.
constexpr int kMaxEntityDepth = 16;

// text is zero-terminated. On Expanded, *expanded is a new zero-terminated
// text with every reference to a declared entity replaced by its
// replacement text, itself expanded: character references in an entity's
// value are decoded where it is declared, references to other entities where
// it is used, as XML has it. The replacements may add at most 8 MiB plus four
// times the text's own length, which no real file comes near and a "billion
// laughs" file passes at once.
XmlEntityExpansion ExpandInternalEntities(const char* text, std::unique_ptr<char[]>* expanded);

#endif
