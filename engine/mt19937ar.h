#pragma once
// The program's one random number generator: MT19937, the 32-bit Mersenne
// Twister, producing exactly the sequence of its 2002 reference routines.
// Module-level state, no lock: only one thread draws at a time.
#include <cstdint>

void init_genrand(std::uint32_t s);
void init_by_array(const std::uint32_t init_key[], int key_length);
std::uint32_t genrand_int32();

// An animal kind 1..7: the output mod 7 plus 1, without rejecting the surplus.
std::int32_t DrawKind();

// Seeds the generator the way the program does once at start.
void SeedGeneratorAtStart();
