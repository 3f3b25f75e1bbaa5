#include "kml/decode_to_kml.h"

// Placeholder until the command is built.
int DecodeToKml()
{
    return 0;
}
