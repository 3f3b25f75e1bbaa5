#ifndef LUMTRA_KML_KML_WALK_H
#define LUMTRA_KML_KML_WALK_H

#include "xml/xml_document.h"

// The walk over a parsed KML tree that fills groupList and newLabelList. Groups
// are made when a folder's first usable placemark is met, so a nested folder
// that comes before its parent's first placemark gets the lower index.
// Both walks return true to go on and false when the command must stop (bad
// coordinates, memory exhausted), after printing why; an interruption
// (Interrupted()) stops them with false and nothing printed.

// True when the root element is one the encoder reads: kml, or a Document or
// Folder standing as the root, as some programs write it (by local name).
bool IsKmlRoot(const XmlNode* root);

// The whole file: each Folder or Document child of the root, in document
// order, is walked as a container (EncodeContainer); the placemarks standing
// straight under the root form one group of their own, named after the
// root's name, made where its first placemark stands.
bool EncodeRoot(XmlNode* root);

// The container's placemarks form one group named after its own name; its
// folders compose their names without it. No "encoding" line for it.
bool EncodeContainer(XmlNode* container);

// One Folder or Document: prints "encoding <name>...", names its group
// "<enclosing>_<name>" (or "<name>" at the top), walks its placemarks and
// folders in document order.
bool EncodeFolder(const char16_t* enclosingName, XmlNode* folder);

// True when node or any element below it is a Placemark.
bool HoldsPlacemark(const XmlNode* node);

// A file without any Placemark gives no label. Such a file empties the POI
// tables, which is how a user clears them, only when it holds no Point and no
// NetworkLink either: then it has no points at all. Otherwise its points would
// be lost, so this prints why nothing can be encoded (the first link's href
// when the file only links to its content) and returns true.
bool RefusesFileWithoutPlacemarks(const XmlNode* root);

#endif
