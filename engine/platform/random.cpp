/*
 * Draws come from one 64-bit Mersenne Twister, built on first use with a constant seed, so
 * unseeded runs repeat the same sequence until seedRandom restarts it.
 */
#include "engine/platform/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 engine(5489u);
    return engine;
}
} // namespace

void seedRandom(std::uint64_t seed) {
    generator().seed(seed);
}

int randomInt(int lo, int hi) {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(generator());
}

double randomUnit() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator());
}

} // namespace engine
