/*
 * Tunes the allocator before anything else, then lets RunCommandLine's result become the exit
 * status.
 */
#include "command_line.h"
#include "gpx/export_tracks.h"
#include "kml/decode_to_kml.h"
#include "kml/encode_from_kml.h"
#include "platform/process_setup.h"

int main(int argc, char* argv[])
{
    TuneAllocator();
    const CommandSet commands = {DecodeToKml, EncodeFromKml, ExportTracks};
    return RunCommandLine(argc, argv, commands);
}
