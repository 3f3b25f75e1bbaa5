#include "text/scan_float_c.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool IsCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether a number that from_chars found outside a float's range is too large
// rather than too small. When a double holds it, its magnitude says so;
// beyond a double's range, so far out only an exponent can reach, the
// exponent's sign says so, and without an exponent a nonzero digit before the
// point does.
bool Overflows(const char* begin, const char* end, std::chars_format format)
{
    double wide = 0.0;
    std::from_chars_result result = std::from_chars(begin, end, wide, format);
    if (result.ec == std::errc())
        return std::fabs(wide) >= 1.0;
    const char marker = format == std::chars_format::hex ? 'p' : 'e';
    for (const char* c = begin; c < end; ++c) {
        if ((*c | 0x20) == marker)
            return c + 1 < end && c[1] != '-';
    }
    for (const char* c = begin; c < end && *c != '.'; ++c) {
        if (*c != '0')
            return true;
    }
    return false;
}

}  // namespace

float ScanFloatC(const char* text, char** end)
{
    const char* cursor = text;
    while (IsCSpace(*cursor))
        ++cursor;
    bool negative = false;
    if (*cursor == '+' || *cursor == '-') {
        negative = *cursor == '-';
        ++cursor;
    }
    // from_chars takes a minus sign of its own, which strtof would not take
    // after a sign, nor after "0x".
    const char* limit = cursor + std::strlen(cursor);
    float value = 0.0f;
    std::chars_format format = std::chars_format::general;
    const char* digits = cursor;
    if (cursor[0] == '0' && (cursor[1] | 0x20) == 'x' &&
        (IsHexDigit(cursor[2]) || (cursor[2] == '.' && IsHexDigit(cursor[3])))) {
        format = std::chars_format::hex;
        digits = cursor + 2;
    }
    std::from_chars_result result{digits, std::errc::invalid_argument};
    if (*digits != '-')
        result = std::from_chars(digits, limit, value, format);
    if (result.ec == std::errc::invalid_argument) {
        *end = const_cast<char*>(text);
        return 0.0f;
    }
    if (result.ec == std::errc::result_out_of_range)
        value = Overflows(digits, result.ptr, format) ? std::numeric_limits<float>::infinity() : 0.0f;
    *end = const_cast<char*>(result.ptr);
    return negative ? -value : value;
}
