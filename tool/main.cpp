#include "command_line.h"
#include "gpx/export_tracks.h"
#include "kml/decode_to_kml.h"
#include "kml/encode_from_kml.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char* argv[])
{
#ifdef __GLIBC__
    // A command holds up to millions of small records and tree nodes at once
    // and frees them all at its end. glibc's fast bins defer the merging of
    // such chunks to one pass over all of them, which then costs more than
    // merging each chunk as it is freed: a third of the CPU time of a large
    // encode. Only the allocator's bookkeeping changes.
    mallopt(M_MXFAST, 0);
#endif
    const CommandSet commands = {DecodeToKml, EncodeFromKml, ExportTracks};
    return RunCommandLine(argc, argv, commands);
}
