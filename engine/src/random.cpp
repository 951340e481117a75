#include "engine/random.h"

#include <limits>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
    // splitmix64 spreads any seed (0 included) over the whole state, which must not be all zero.
    uint64_t x = seed;
    for (uint64_t& s : state) s = SplitMix64(x);
}

uint64_t Random::Next() {
    // xoshiro256**
    const uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
    const uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Reject the low values that would make some residues one draw more likely than others.
    const uint64_t threshold = (0 - span) % span;
    uint64_t r;
    do {
        r = Next();
    } while (r < threshold);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    float r = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding in the product may step just past an end; keep the promise of the range.
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    return r < lo ? lo : (r > hi ? hi : r);
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both ends reachable.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

bool Random::Chance(float probability) {
    if (!(probability > 0.0f)) return false;
    if (probability >= 1.0f) return true;
    return static_cast<float>(Next() >> 40) * (1.0f / (1u << 24)) < probability;
}

}  // namespace engine
