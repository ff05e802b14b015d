#pragma once
// Sums of the 32-bit counters (coins, tokens, scores) that stop at the ends of the
// range instead of wrapping: a wrapped wallet would be saved negative.
#include <algorithm>
#include <climits>

// a + b, held within [low, INT_MAX].
inline int SaturatingAdd(int a, long long b, long long low = INT_MIN) {
    long long sum = static_cast<long long>(a) + std::clamp<long long>(b, -(1LL << 40), 1LL << 40);
    return static_cast<int>(std::clamp<long long>(sum, std::max<long long>(low, INT_MIN), INT_MAX));
}
