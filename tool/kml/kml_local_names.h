#ifndef LUMTRA_KML_KML_LOCAL_NAMES_H
#define LUMTRA_KML_KML_LOCAL_NAMES_H

#include "xml/xml_document.h"

// The encoder finds KML elements by their local name: the part of the element
// name after its last ':', the whole name when it has none. GIS servers and
// XML libraries write the KML namespace as a prefix on every element
// ("<kml:Placemark>", "<ns2:Point>"), so "<kml:Folder>" and "<Folder>" are one
// element to the encoder. Prefixes are not resolved against their xmlns
// declarations (the reader drops attributes): "<gx:Track>" is simply a
// "Track", which the encoder never looks for.

// True when node's local name is localName (case-sensitive).
bool HasLocalName(const XmlNode* node, const char* localName);

// The first child of node, in document order, with that local name; null
// when there is none.
XmlNode* FindLocalChild(const XmlNode* node, const char* localName);

// The first of node and the elements below it, in document order, with that
// local name; null when there is none.
const XmlNode* FindLocalDescendant(const XmlNode* node, const char* localName);

#endif
