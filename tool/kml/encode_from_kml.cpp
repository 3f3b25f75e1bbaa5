#include "kml/encode_from_kml.h"

// Placeholder until the command is built.
int EncodeFromKml()
{
    return 0;
}
