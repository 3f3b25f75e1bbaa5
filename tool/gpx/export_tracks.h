#ifndef LUMTRA_GPX_EXPORT_TRACKS_H
#define LUMTRA_GPX_EXPORT_TRACKS_H

// Command t: the tracks of TRACKS_V1 into igo.gpx (GPX 1.0).
// Returns true on success, false on failure (after printing its message).
bool ExportTracks();

#endif
