/*
 * Cuts prefixes off element names without copying them.
 */
#include "kml/kml_local_names.h"

#include <cstring>

const char* LocalName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    // A name ending in ':' gives an empty text, not null.
    return colon != nullptr ? colon + 1 : name;
}
