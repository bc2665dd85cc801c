#pragma once
// The program's one random generator. Shuffles and picks all draw from it; it is seeded
// from the clock where the screens ask for a fresh sequence, and from a number in tests.

#include <cstdint>

// Seeds the generator from the clock.
void Randomize();
// Seeds the generator with a number (tests).
void RandSeed(std::uint32_t seed);
// A number from 0 to n-1; 0 when n is 0 or less.
int Random(int n);
