#ifndef LUMTRA_KML_KML_LOCAL_NAMES_H
#define LUMTRA_KML_KML_LOCAL_NAMES_H

// The encoder finds KML elements by their local name: the part of the element
// name after its last ':', the whole name when it has none. GIS servers and
// XML libraries write the KML namespace as a prefix on every element
// ("<kml:Placemark>", "<ns2:Point>"), so "<kml:Folder>" and "<Folder>" are one
// element to the encoder. Prefixes are not resolved against their xmlns
// declarations (the reader drops attributes): "<gx:Track>" is simply a
// "Track", which the encoder never looks for.

// The local name of the zero-terminated element name: a pointer into it.
const char* LocalName(const char* name);

#endif
