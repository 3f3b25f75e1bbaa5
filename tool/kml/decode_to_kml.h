#ifndef LUMTRA_KML_DECODE_TO_KML_H
#define LUMTRA_KML_DECODE_TO_KML_H

// Command d: the POI tables of igo.db into igo.kml.
// Returns true on success, false on failure (after printing its message).
bool DecodeToKml();

#endif
