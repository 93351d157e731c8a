#pragma once
// The one seeded generator behind every random draw of the game, so a test can fix the seed.

#include <cstdint>

namespace engine {

void seedRandom(std::uint64_t seed);
// A uniformly random whole number in lo..hi (both included).
int randomInt(int lo, int hi);
// A uniformly random number in [0, 1).
double randomUnit();

} // namespace engine
