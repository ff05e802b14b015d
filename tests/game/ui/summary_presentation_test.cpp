// The run summary coming in: the score counts up, the stars pop in one by one with
// their sounds, the rate request waits for them, and a level bought has its moment.
#include "game/ui/summary_presentation.hpp"

#include <cstdlib>
#include <string>

#include "engine/ui/number_format.hpp"
#include "game/ui/menu_level_summary.hpp"
#include "game/ui/menu_rate_me.hpp"
#include "game/ui/widgets/level_up_flourish.hpp"
#include "progress_test_scene.hpp"
#include "tests/engine/audio/recording_mixer.hpp"

namespace {

using progress_test::ProgressSceneTest;

// Checks the timing functions alone, with no scene: each is a plain function of elapsed seconds.
TEST(SummaryPresentationTimingTest, TheCountRisesToTheScoreAndAStarOvershootsAndSettles) {
    // Starts below zero so that a first count of 0 passes the comparison.
    int previous = -1;
    // Runs a little past the end, so that adding up 0.05 with rounding errors still samples the
    // finish, where the count must not go over the score.
    for (float t = 0; t <= SummaryPresentation::kCountSeconds + 0.05f; t += 0.05f) {
        const int shown = SummaryPresentation::CountedScore(1'234'567, t);
        EXPECT_GE(shown, previous) << t;
        EXPECT_LE(shown, 1'234'567) << t;
        previous = shown;
    }
    EXPECT_EQ(SummaryPresentation::CountedScore(1'234'567, 0), 0);
    EXPECT_EQ(SummaryPresentation::CountedScore(1'234'567, SummaryPresentation::kCountSeconds), 1'234'567);
    // Half way in, an eased-out count is well past half.
    EXPECT_GT(SummaryPresentation::CountedScore(1000, SummaryPresentation::kCountSeconds / 2), 800);
    // With a score of 1000, the half-way count has to lie between 801 and 999: well ahead of a
    // steady count, yet not finished.
    EXPECT_LT(SummaryPresentation::CountedScore(1000, SummaryPresentation::kCountSeconds / 2), 1000);
    EXPECT_EQ(SummaryPresentation::PopScale(0), 0.0f);
    // A pop goes from 0 up to 1.3 at 60% of its length and back to 1. The end is compared exactly,
    // so no trace of the overshoot may remain.
    EXPECT_NEAR(SummaryPresentation::PopScale(SummaryPresentation::kPopSeconds * 0.6f), 1.3f, 1e-4f);
    EXPECT_EQ(SummaryPresentation::PopScale(SummaryPresentation::kPopSeconds), 1.0f);
    EXPECT_LT(SummaryPresentation::StarTime(0), SummaryPresentation::StarTime(1));
    EXPECT_GT(SummaryPresentation::StarTime(0), SummaryPresentation::kCountSeconds) << "the stars after the count";
}

class SummaryPresentationTest : public ProgressSceneTest {
protected:
    engine::Vec2 ScreenSize() const override { return {1280, 720}; }
    void SetUp() override {
        // Goes in before the base SetUp boots the app and loads the scene, so the sounds played
        // from then on reach the recorder.
        mixer = &testing_support::RecordingMixer::Install();
        ProgressSceneTest::SetUp();
    }
    // The slot is typed as a plain menu. The cast result is used unchecked, so the summary built
    // by the progress screens must be in it.
    MenuLevelSummary& Summary() { return *dynamic_cast<MenuLevelSummary*>(menus->menuLevelSummary); }
    SummaryPresentation& Presentation() { return *Summary().presentation; }
    // Also returns once the presentation has stopped, so a test that needs to be in the middle of
    // it must check Running itself.
    void StepUntilElapsed(float seconds) {
        ASSERT_TRUE(StepUntil([&] { return !Presentation().Running() || Presentation().Elapsed() >= seconds; }, 2000));
    }
    // Counts the recorded voices whose clip contains the given text, so a name without folder or
    // ending is enough. Keep the names distinct: one that is part of another would count both.
    int Heard(const std::string& clip) const {
        int n = 0;
        for (const auto& [id, voice] : mixer->voices) n += voice.clip.find(clip) != std::string::npos;
        return n;
    }
    float ScaleOf(const char* name) {
        return engine::ui::FindUiObject(name)->transform().localScale().x;
    }
    // Keeps only the digits, so a grouped "1,234" reads as 1234. A label without digits gives -1,
    // and so does the "<missing ...>" text for one that is not found.
    int ShownScore(const char* label) {
        std::string digits;
        for (char ch : TextOf(label)) {
            if (ch >= '0' && ch <= '9') digits += ch;
        }
        return digits.empty() ? -1 : std::stoi(digits);
    }
    // The stage and score must be set before the summary opens, because it takes its result from
    // them. Two frames have already passed when this returns, so the presentation is under way.
    void EndStageRun(int score) {
        ChooseParkStages();
        TempData::SetScoreThisRun(score);
        menus->DisplayLevelSummaryMenu(false);
        Step(2);
    }
    testing_support::RecordingMixer* mixer = nullptr;
};

TEST_F(SummaryPresentationTest, TheScoreCountsUpThenTheStarsPopInOneByOneWithTheirSounds) {
    const Stage& stage = LevelObjectiveData::NanuStages()[0];
    // Above the third threshold, so all three stars are earned.
    const int score = stage.starThreeScore + 12'345;
    EndStageRun(score);
    ASSERT_TRUE(Presentation().Running());
    ASSERT_EQ(TextOf("SummaryTitle"), "SUCCESS!");
    // Counting: the score rises, and the stars wait in their empty places.
    int previous = -1;
    // The samples are in seconds and must all fall before kCountSeconds, since the score shown has
    // to be short of the final one each time.
    for (float t : {0.2f, 0.5f, 0.8f}) {
        SCOPED_TRACE(t);
        StepUntilElapsed(t);
        const int shown = ShownScore("SummaryPassedScore");
        EXPECT_GT(shown, previous);
        EXPECT_LT(shown, score);
        previous = shown;
        for (const char* star : {"SummaryCentreStar", "SummaryLeftStar", "SummaryRightStar"}) {
            // A waiting star has scale 0 and is invisible, while its slot behind it is already
            // showing.
            EXPECT_EQ(ScaleOf(star), 0.0f) << star;
        }
        EXPECT_TRUE(Showing("SummaryCentreStarSlot"));
        // The exact comparison is sound because t is the very same literal; it picks one sample
        // for the picture.
        if (t == 0.5f) Shot("summary_mid_count_up");
    }
    StepUntilElapsed(SummaryPresentation::kCountSeconds);
    EXPECT_EQ(TextOf("SummaryPassedScore"), engine::ui::FormatN0(score));
    EXPECT_GE(Heard("summary_count_tick"), 8) << "a tick a few times a second while counting";
    // Centre, left, right: each pops with its own sound, one after the other.
    const char* order[] = {"SummaryCentreStar", "SummaryLeftStar", "SummaryRightStar"};
    // Looks 0.02 s after each star's start: its scale has left 0 and its sound has played once,
    // while the next star is still at 0 and silent. Stars count from 0 and clips from 1, so k = 0
    // goes with star_pop_1. The gap between stars must stay longer than 0.02 s.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        StepUntilElapsed(SummaryPresentation::StarTime(k) + 0.02f);
        EXPECT_GT(ScaleOf(order[k]), 0.0f);
        EXPECT_EQ(Heard("star_pop_" + std::to_string(k + 1)), 1);
        // The last star has no successor to check.
        if (k < 2) {
            EXPECT_EQ(ScaleOf(order[k + 1]), 0.0f);
            EXPECT_EQ(Heard("star_pop_" + std::to_string(k + 2)), 0);
        }
        if (k == 1) Shot("summary_second_star_popping");
    }
    ASSERT_TRUE(StepUntil([&] { return !Presentation().Running(); }, 600));
    // Every star settles at exactly its normal size, with nothing left of the overshoot.
    for (const char* star : order) EXPECT_EQ(ScaleOf(star), 1.0f) << star;
    EXPECT_EQ(engine::ui::FindUiObject("SummaryRightStar")->GetComponent<engine::ui::Image>()->sprite,
              "icon_star_full");
    Shot("summary_with_its_stars");
}

// A button pressed before the end: the summary hides with its texts at their end, and
// comes back (the map closed) whole, without counting again.
TEST_F(SummaryPresentationTest, LeavingBeforeTheEndLeavesTheFinalResult) {
    const Stage& stage = LevelObjectiveData::NanuStages()[0];
    // Exactly the second threshold: the centre and left stars are earned and the right one is not,
    // which is why only two are checked at the end.
    const int score = stage.starTwoScore;
    EndStageRun(score);
    // Early in the count, so there is still something to cut short.
    StepUntilElapsed(0.3f);
    ASSERT_TRUE(Presentation().Running());
    Press("SummaryPassedMapButton");
    Step(2);
    ASSERT_EQ(menus->MenuStack().back(), menus->menuStageSelect);
    // Hiding the summary ends the presentation; it does not wait in the background to go on later.
    EXPECT_FALSE(Presentation().Running());
    menus->PopMenu(true, false);
    Step(3);
    ASSERT_TRUE(Summary().IsPanelShowing());
    // Three frames after coming back nothing has started again, and the texts and stars are
    // already at their final values.
    EXPECT_FALSE(Presentation().Running());
    EXPECT_EQ(TextOf("SummaryPassedScore"), engine::ui::FormatN0(score));
    EXPECT_EQ(ScaleOf("SummaryCentreStar"), 1.0f);
    EXPECT_EQ(ScaleOf("SummaryLeftStar"), 1.0f);
}

// The rate request comes once the result is in, not over the count.
TEST_F(SummaryPresentationTest, TheRateRequestWaitsForTheResultToComeIn) {
    // The base SetUp marks the game as rated, which keeps the request away. Clearing the mark
    // brings it back for this test.
    SaveData::HasRated.Set(false);
    EndStageRun(LevelObjectiveData::NanuStages()[0].starOneScore - 1);  // failed: a count, no star
    ASSERT_EQ(TextOf("SummaryTitle"), "FAILED!");
    // At nine tenths of the count the summary must still be on top of the stack.
    StepUntilElapsed(SummaryPresentation::kCountSeconds * 0.9f);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuLevelSummary);
    // The stack holds IMenu pointers, so the rate screen is cast to that type for the comparison.
    ASSERT_TRUE(StepUntil([&] { return menus->MenuStack().back() == static_cast<IMenu*>(menus->menuRateMe); }, 120));
    EXPECT_FALSE(Presentation().Running());
    EXPECT_EQ(TextOf("SummaryFailedScore"), engine::ui::FormatN0(LevelObjectiveData::NanuStages()[0].starOneScore - 1));
}

TEST_F(SummaryPresentationTest, ALevelBoughtHasItsMomentAndSound) {
    auto& nanu = data->baseNanu;
    // Exactly the price of one level, in coins and in tokens.
    PlayerInventory::coins.Set(nanu.CoinUpgradeCost());
    PlayerInventory::crankyNanuTokens.Set(nanu.TokenUpgradeCost());
    EndStageRun(0);
    // Lets the summary finish first, so the scales and sounds checked below come from the
    // purchase.
    ASSERT_TRUE(StepUntil([&] { return !Presentation().Running(); }, 600));
    auto* flourish = Summary().character.flourish;
    ASSERT_NE(flourish, nullptr);
    EXPECT_FALSE(Showing("SummaryCharacterRowLevelUpBurst"));
    Press("SummaryCharacterLevelUpButton");
    // The factor of 120 turns seconds into frames. One sixth of the way in is the peak: a kSeconds
    // of 1.5 would give 30 frames.
    Step(int(LevelUpFlourish::kSeconds / 6 * 120));  // at the text's widest
    EXPECT_EQ(nanu.Level(), 2);
    EXPECT_TRUE(flourish->Playing());
    EXPECT_TRUE(Showing("SummaryCharacterRowLevelUpBurst"));
    EXPECT_TRUE(Showing("SummaryCharacterRowLevelUpCaption"));
    EXPECT_EQ(TextOf("SummaryCharacterRowLevelUpCaption"), "LEVEL UP!");
    EXPECT_GT(engine::ui::FindUiObject("SummaryCharacterLevel")->transform().localScale().x, 1.3f);
    EXPECT_EQ(Heard("level_up"), 1);
    Shot("summary_level_up");
    // A whole length more on top of the sixth already played, so the flourish is certainly over.
    Step(int(LevelUpFlourish::kSeconds * 120));
    EXPECT_FALSE(flourish->Playing());
    EXPECT_FALSE(Showing("SummaryCharacterRowLevelUpBurst"));
    EXPECT_FALSE(Showing("SummaryCharacterRowLevelUpCaption"));
    // The level text must return to exactly its normal size, or repeated purchases could leave it
    // enlarged.
    EXPECT_EQ(engine::ui::FindUiObject("SummaryCharacterLevel")->transform().localScale().x, 1.0f);
    EXPECT_EQ(TextOf("SummaryCharacterLevel"), "Level 2");
}

}  // namespace
