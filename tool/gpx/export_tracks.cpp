#include "gpx/export_tracks.h"

// Placeholder until the command is built.
int ExportTracks()
{
    return 0;
}
