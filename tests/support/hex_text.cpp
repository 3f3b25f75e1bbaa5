/*
 * Turns each unit or byte into fixed-width upper-case hex followed by a space.
 */
#include "hex_text.h"

#include <cstdio>

std::string Hex(const std::u16string& text)
{
    std::string out;
    char unit[8];
    for (char16_t u : text) {
        std::snprintf(unit, sizeof unit, "%04X ", static_cast<unsigned>(u));
        out += unit;
    }
    return out;
}

std::string Hex(const std::string& text)
{
    std::string out;
    char byte[4];
    for (char c : text) {
        // Without the cast, a signed char C3 would print as FFFFFFC3.
        std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
        out += byte;
    }
    return out;
}
