/*
 * Feeds the frame rate display with made-up frame times and checks its averages, colours and
 * texts. Run passes a frame length and a running clock to Step, and the clock carries on from one
 * call to the next, so a test's Run calls add up to one timeline. The display gathers one-second
 * and one-minute averages along it and puts the minutes into five splits that are used in turn.
 */
#include "game/ui/fps.hpp"

#include <gtest/gtest.h>

#include "../../engine/ui/ui_test_fixture.hpp"

namespace {

class FPSTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        fps = &FPS::Build(*canvas);
        fps->SetEnabled(true);
        Step();
        // The step before may have fed the display already, so its figures are cleared and its
        // interval starts set to 0, where clock begins.
        fps->ResetOnClick();
        fps->lastIntervalSeconds = fps->lastIntervalMinutes = 0;
    }
    // Frames at a steady rate on a clock of our own.
    void Run(float rate, double seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.5 s at 60 is 90 frames.
        int frames = static_cast<int>(seconds * rate + 0.5);
        for (int i = 0; i < frames; ++i) {
            clock += 1.0 / rate;
            fps->Step(1.0f / rate, clock);
        }
    }
    FPS* fps = nullptr;
    double clock = 0;
};

TEST_F(FPSTest, TheSmoothedTimeStartsFromTheFirstFrame) {
    FPS fresh;
    fresh.Step(1.0f / 60, 1.0 / 60);
    EXPECT_NEAR(fresh.currentFPS, 60, 0.1);
    EXPECT_NEAR(fresh.highestFPS, 60, 0.1);
}

TEST(FPSColour, GoodFromFortyFiveAveragePastThirtyElsePoor) {
    FPS fps;
    struct Case {
        float rate;
        const std::string* tag;
    };
    // The rates sit on either side of the limits: 45 is good but 44.9 average, 30.1 average but 30
    // poor.
    const Case cases[] = {{60, &fps.cachedGoodFPSTextColour},  {45, &fps.cachedGoodFPSTextColour},
                          {44.9f, &fps.cachedAverageFPSTextColour}, {30.1f, &fps.cachedAverageFPSTextColour},
                          {30, &fps.cachedPoorTextColour},     {5, &fps.cachedPoorTextColour}};
    for (const auto& c : cases) EXPECT_EQ(fps.GetStringColour(c.rate), *c.tag) << c.rate;
    // 0.624 * 255 is about 159, hex 9F, and 0.059 * 255 about 15, hex 0F; alpha is left out.
    EXPECT_EQ(FPS::ColourTag({0, 0.624f, 0.059f, 1}), "<color=#009F0F>");
}

TEST_F(FPSTest, IntervalAndMinuteLinesAndTheFiveMinuteBlock) {
    Run(60, 1.5);
    EXPECT_NE(fps->averageSecondsText->text.find("FPS (AVG 1SEC): 60"), std::string::npos)
        << fps->averageSecondsText->text;
    EXPECT_NE(fps->currentText->text.find("FPS (CUR): 60"), std::string::npos);

    Run(60, 58.6);  // the first minute ends just past 60 s
    EXPECT_NE(fps->minutesSplitOneText->text.find("FPS (SPLIT1): 60"), std::string::npos);
    EXPECT_NE(fps->averageMinutesText->text.find("FPS (AVG LAST 1MIN): 60"), std::string::npos);
    Run(30, 60);
    EXPECT_NE(fps->minutesSplitTwoText->text.find("FPS (SPLIT2): 30"), std::string::npos)
        << fps->minutesSplitTwoText->text;
    // rfind from position 0 finds a match only at the start, so the line begins with the poor
    // colour.
    EXPECT_EQ(fps->minutesSplitTwoText->text.rfind(fps->cachedPoorTextColour, 0), 0u);
    // Minutes three to five, bringing the clock to 300.1 s.
    Run(60, 180);
    ASSERT_NE(fps->minutesSplitFiveText->text.find("FPS (SPLIT5): 60"), std::string::npos);
    // (60 + 30 + 60 + 60 + 60) / 5
    EXPECT_NE(fps->averageMinutesSplitsText->text.find("FPS (AVG 5MINS): 54"), std::string::npos)
        << fps->averageMinutesSplitsText->text;
    EXPECT_EQ(fps->minuteSplitIndex, 0);

    // The sixth minute fills split 1 again.
    Run(40, 61);
    EXPECT_NE(fps->minutesSplitOneText->text.find("FPS (SPLIT1): 40"), std::string::npos)
        << fps->minutesSplitOneText->text;
}

TEST_F(FPSTest, DisablingHidesThePanelAndResetRestoresThePlaceholders) {
    Run(60, 2);
    fps->SetEnabled(false);
    EXPECT_FALSE(fps->fpsPanel->activeSelf());
    fps->SetEnabled(true);
    EXPECT_TRUE(fps->fpsPanel->activeSelf());
    fps->ResetOnClick();
    EXPECT_EQ(fps->highestText->text, "<color=#FFFFFFFF>FPS (HIGH): --");
    EXPECT_EQ(fps->averageSecondsText->text, "<color=#FFFFFFFF>FPS (AVG 1SEC): --");
    EXPECT_EQ(fps->lowestFPS, 1000000);
}

}  // namespace
