#ifndef LUMTRA_KML_ENCODE_FROM_KML_H
#define LUMTRA_KML_ENCODE_FROM_KML_H

// Command e: igo.kml into the POI tables of igo.db, in one transaction.
// Returns nonzero on success, 0 on failure (after printing its message).
int EncodeFromKml();

#endif
