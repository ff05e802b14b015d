#include "engine/app/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kPeriod = 1.0 / 120.0;

// Plays frames that each do `work` seconds and wake `wakeLate` after the deadline
// they were given; returns when each frame started.
std::vector<double> FrameStarts(const std::vector<double>& work, double wakeLate) {
    engine::FramePacer pacer;
    std::vector<double> starts;
    double start = 10.0;
    for (double w : work) {
        starts.push_back(start);
        double deadline = pacer.NextStart(start + w, 120);
        start = std::max(deadline + wakeLate, start + w);
    }
    return starts;
}

TEST(FramePacerTest, FramesStartOnAFixedGridSoLateWakesDoNotSlowTheRate) {
    // Every wake 0.4 ms late: "now plus what is left" would run at 1/(period+0.4 ms).
    std::vector<double> starts = FrameStarts(std::vector<double>(240, 0.002), 0.0004);
    for (size_t i = 2; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i] - starts[1], static_cast<double>(i - 1) * kPeriod, 1e-9) << "frame " << i;
    }
}

TEST(FramePacerTest, AFrameOverrunningItsSuccessorsDeadlineIsFollowedAtOnceThenTheGridGoesOn) {
    engine::FramePacer pacer;
    double first = pacer.NextStart(1.0, 120);
    EXPECT_DOUBLE_EQ(first, 1.0 + kPeriod);
    // A 50 ms stall: the next frame starts now, not six frames in a burst.
    double stalledEnd = first + 0.050;
    EXPECT_DOUBLE_EQ(pacer.NextStart(stalledEnd, 120), stalledEnd);
    EXPECT_DOUBLE_EQ(pacer.NextStart(stalledEnd + 0.001, 120), stalledEnd + kPeriod);
    EXPECT_DOUBLE_EQ(pacer.NextStart(stalledEnd + kPeriod + 0.001, 120), stalledEnd + 2 * kPeriod);
}

TEST(FramePacerTest, ARateChangeOrAResetTakesEffectFromTheNextFrame) {
    engine::FramePacer pacer;
    double a = pacer.NextStart(0.0, 120);
    double b = pacer.NextStart(a + 0.001, 60);
    EXPECT_DOUBLE_EQ(b - a, 1.0 / 60.0);
    pacer.Reset();
    EXPECT_DOUBLE_EQ(pacer.NextStart(5.0, 30), 5.0 + 1.0 / 30.0);
}

}  // namespace
