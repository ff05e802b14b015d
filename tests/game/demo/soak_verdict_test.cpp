// The soak's verdict over its samples: what the menus hold swings with the last
// run, a leak lifts every later sample.
#include <gtest/gtest.h>

#include <vector>

#include "game/demo/soak_driver.hpp"

namespace {

constexpr long long kMB = 1 << 20;

struct VerdictCase {
    const char* name;
    std::vector<long long> objects;  // one sample per entry, ten seconds apart
    long long heapGrowthPerSample;   // bytes
    int handleFrom;                  // sample index from which one more handle is open (-1: never)
    bool judged;
    bool flat;
};

class SoakVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(SoakVerdict, JudgesTheLaterSamplesAgainstTheWarmUp) {
    const VerdictCase& c = GetParam();
    std::vector<SoakDriver::Sample> samples;
    for (size_t i = 0; i < c.objects.size(); ++i) {
        const long long n = static_cast<long long>(i);
        samples.push_back({10.0 * (n + 1), c.objects[i], 6 * kMB + n * c.heapGrowthPerSample,
                           11 + (c.handleFrom >= 0 && n >= c.handleFrom ? 1 : 0)});
    }
    const SoakDriver::Verdict verdict = SoakDriver::Judge(samples, 10.0 * static_cast<double>(samples.size()));
    EXPECT_EQ(verdict.judged, c.judged);
    if (c.judged) {
        EXPECT_EQ(verdict.flat, c.flat);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoakVerdict,
    ::testing::Values(
        VerdictCase{"TooFewSamples", {2600, 2600, 2600}, 0, -1, false, false},
        VerdictCase{"Steady", {2600, 2610, 2600, 2605, 2600, 2600, 2610, 2600}, 0, -1, true, true},
        // A stage left near its end holds more of its level at the menus, then the next run gives it back.
        VerdictCase{"LastRunSwings", {2627, 2627, 2627, 2627, 2894, 2627, 2802, 2627, 2627, 2627}, 0, -1, true, true},
        VerdictCase{"ObjectsLeakEveryRun", {2600, 2700, 2800, 2900, 3000, 3100, 3200, 3300, 3400, 3500}, 0, -1, true,
                    false},
        VerdictCase{"ARunawayPeak", {2600, 2600, 2600, 2600, 2600, 4000, 2600, 2600}, 0, -1, true, false},
        VerdictCase{"HeapLeaks", {2600, 2600, 2600, 2600, 2600, 2600, 2600, 2600}, kMB, -1, true, false},
        VerdictCase{"AFileHandleLeftOpen", {2600, 2600, 2600, 2600, 2600, 2600, 2600, 2600}, 0, 5, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
