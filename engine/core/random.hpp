#pragma once
// A seeded random source. The game draws from the shared one, so one seed gives one run.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed), seed_(seed) {}
    void Seed(uint64_t seed) {
        engine_.seed(seed);
        seed_ = seed;
        draws_ = 0;
    }
    // Where the source stands: its seed and the numbers drawn since. A replay
    // notes it when a run starts and puts it back to play the run again.
    struct State {
        uint64_t seed = 1;
        uint64_t draws = 0;
    };
    State state() const { return {seed_, draws_}; }
    void Restore(State state) {
        Seed(state.seed);
        engine_.discard(state.draws);
        draws_ = state.draws;
    }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }

    static Random& Shared();

private:
    uint64_t Next() {
        ++draws_;
        return engine_();
    }
    std::mt19937_64 engine_;
    uint64_t seed_ = 1;
    uint64_t draws_ = 0;
};

}  // namespace engine
