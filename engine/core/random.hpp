#pragma once
// A seeded random source. The game draws from the shared one, so one seed gives one run.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }

    static Random& Shared();

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
