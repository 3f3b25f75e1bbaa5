#include "text/decimal_degrees.h"

int32_t ScaleCoordinate(float degrees)
{
    // Scaling by a power of two is exact in float. Only +256 degrees, 2^31
    // units, lies beyond the 32-bit range; it becomes the largest value.
    float units = degrees * static_cast<float>(kUnitsPerDegree);
    if (units >= 2147483648.0f)
        return INT32_MAX;
    if (units <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(units);
}

int FormatDegrees(int32_t units, int decimals, char* out)
{
    // units / 2^23 * 10^d = units * 5^d / 2^(23 - d): an integer quotient and
    // a remainder that decides the rounding, both exact in 64 bits.
    uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(units))
                                   : static_cast<uint64_t>(units);
    uint64_t fivePower = 1;
    uint64_t tenPower = 1;
    for (int i = 0; i < decimals; ++i) {
        fivePower *= 5;
        tenPower *= 10;
    }
    int shift = kCoordinateFractionBits - decimals;
    uint64_t product = magnitude * fivePower;
    uint64_t scaled = product >> shift;
    uint64_t remainder = product & ((uint64_t{1} << shift) - 1);
    uint64_t half = uint64_t{1} << (shift - 1);
    if (remainder > half || (remainder == half && (scaled & 1) != 0))
        ++scaled;

    uint64_t whole = scaled / tenPower;
    uint64_t fraction = scaled % tenPower;
    int length = 0;
    if (units < 0)
        out[length++] = '-';
    char digits[8];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (count > 0)
        out[length++] = digits[--count];
    out[length++] = '.';
    for (int i = decimals - 1; i >= 0; --i) {
        out[length + i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return length + decimals;
}
