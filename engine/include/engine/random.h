#pragma once
// The one random generator of a run. Seeded, so a run can be replayed exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();                                // 64 random bits
    int Range(int minInclusive, int maxExclusive);  // like the engines' int range; min when empty
    float Range(float minInclusive, float maxInclusive);
    float Value();                   // [0, 1]
    bool Chance(float probability);  // true with the given probability (0..1)

private:
    uint64_t state[4];
};

}  // namespace engine
