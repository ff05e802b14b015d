#include "engine/core/random.hpp"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Own mapping instead of std::uniform_int_distribution, whose output differs
    // between standard libraries: a seed must give the same run everywhere.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return minInclusive + static_cast<int>(Next() % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    double unit = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

Random& Random::Shared() {
    static Random shared(1);
    return shared;
}

}  // namespace engine
