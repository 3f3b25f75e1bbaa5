#ifndef LUMTRA_RANDOM_GENERATOR_H
#define LUMTRA_RANDOM_GENERATOR_H

#include <cstdint>

// The pseudo-random values of new POI records. The database's records were
// always made with the target platform's C library generator, whose values run
// from 0 to 32767; glibc's rand differs, so the same linear congruential rule
// is kept here: state = state * 214013 + 2531011 (mod 2^32), value = bits
// 16 to 30 of the state.

void SeedRandom(uint32_t seed);
// The next value, 0 to 32767.
int32_t NextRandom();

#endif
