// The stage lobby: the star panel from the best score and the steps between stages.
#include "game/ui/menu_stages_pre_game.hpp"

#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;

// The stage tables are static and shared between tests. The base fixture resets them before and
// after each test, so the scores and progress written here do not leak into the next one.
class MenuStagesPreGameTest : public ProgressSceneTest {
protected:
    // Neither pointer is checked, so the name must belong to an existing object that carries an
    // Image.
    std::string Sprite(const char* name) {
        return engine::ui::FindUiObject(name)->GetComponent<engine::ui::Image>()->sprite;
    }
};

TEST_F(MenuStagesPreGameTest, StarsComeFromTheBestScoreAndAThresholdReachedCounts) {
    ChooseParkStages();
    // A reference into the live table, not a copy. ChooseParkStages has just made this same entry
    // the current stage, so the scores set below reach the stage the lobby shows.
    Stage& stage = LevelObjectiveData::NanuStages()[0];
    const std::string gold = "icon_star_full", none = "icon_star_empty";
    struct Row {
        const char* label;
        int top;
        std::string left, centre, right;
        bool one, two, three;
    };
    // Stars fill from the centre, then left, then right. Each threshold is tried at one point
    // below and at the exact value: starTwoScore - 1 still gives the centre star alone,
    // starTwoScore adds the left. This needs thresholds that rise, with starTwoScore - 1 at least
    // starOneScore.
    const Row rows[] = {
        {"nothing yet", 0, none, none, none, false, false, false},
        {"just below the first", stage.starOneScore - 1, none, none, none, false, false, false},
        {"exactly the first threshold", stage.starOneScore, none, gold, none, true, false, false},
        {"just below the second", stage.starTwoScore - 1, none, gold, none, true, false, false},
        {"exactly the second", stage.starTwoScore, gold, gold, none, true, true, false},
        {"just below the third", stage.starThreeScore - 1, gold, gold, none, true, true, false},
        {"exactly the third", stage.starThreeScore, gold, gold, gold, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The score goes in before the lobby is displayed again, so each row is judged on a fresh
        // display.
        stage.topScoreAchieved.Set(row.top);
        menus->DisplayStagesPreGame();
        Step(2);
        EXPECT_EQ(Sprite("StageLobbyLeftStar"), row.left);
        EXPECT_EQ(Sprite("StageLobbyCentreStar"), row.centre);
        EXPECT_EQ(Sprite("StageLobbyRightStar"), row.right);
        // Builds the expected goal line: sprite 1 for a goal reached, sprite 0 for one still open.
        // The threshold goes through the same FormatN0 as the best score, so the test does not fix
        // how digits are grouped.
        auto line = [](bool won, int threshold) {
            return std::string(won ? "<sprite index=1>" : "<sprite index=0>") + " Complete with " +
                   engine::ui::FormatN0(threshold) + " points";
        };
        EXPECT_EQ(TextOf("StageLobbyStarOne"), line(row.one, stage.starOneScore));
        EXPECT_EQ(TextOf("StageLobbyStarTwo"), line(row.two, stage.starTwoScore));
        EXPECT_EQ(TextOf("StageLobbyStarThree"), line(row.three, stage.starThreeScore));
        EXPECT_EQ(TextOf("StageLobbyBest"), engine::ui::FormatN0(row.top));
        if (row.top == stage.starTwoScore) Shot("stage_lobby_two_stars");
    }
}

TEST_F(MenuStagesPreGameTest, StepsReachStagesUpToTheFirstUnpassedAndPlayRunsTheShownOne) {
    ChooseParkStages();
    auto& stages = LevelObjectiveData::NanuStages();
    // Saved progress is a zero-based index. At 0 only the first stage is open, so there is nothing
    // to step to on either side.
    data->baseNanu.SetCurrentStage(0);
    menus->DisplayStagesPreGame();
    Step(2);
    EXPECT_FALSE(Showing("StageLobbyPreviousButton"));
    EXPECT_FALSE(Showing("StageLobbyNextButton"));

    // Index 2 opens stages 0, 1 and 2. The lobby still starts at stage 0, which ChooseParkStages
    // selected, so two presses of Next reach the limit.
    data->baseNanu.SetCurrentStage(2);
    menus->DisplayStagesPreGame();
    Step(2);
    Press("StageLobbyNextButton");
    Step(2);
    // Labels count from one: index 1 reads "Level 2".
    EXPECT_EQ(TextOf("StageLobbyLevel"), "Level 2");
    Press("StageLobbyNextButton");
    Step(2);
    EXPECT_EQ(TextOf("StageLobbyLevel"), "Level 3");
    EXPECT_FALSE(Showing("StageLobbyNextButton"));
    EXPECT_TRUE(Showing("StageLobbyPreviousButton"));
    // The steps must move the selection itself and not just the label, because Play runs what is
    // selected.
    EXPECT_EQ(objectives->currentStage, &stages[2]);
    EXPECT_EQ(TempData::currentStageNumber, 2);

    // The run to come is at index 2, so three park stages have to be loaded before Play is
    // pressed. The loader instance may not exist yet, hence the null check.
    ASSERT_TRUE(StepUntil([] { return SegmentLoader::Instance &&
                                      SegmentLoader::Instance->SegmentsOf(EnvironmentType::Park, SegmentType::Stages).size() >= 3; },
                          120));
    Press("StageLobbyPlayButton");
    Step(2);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    EXPECT_EQ(TempData::currentStageNumber, 2);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuHUD);
}

TEST_F(MenuStagesPreGameTest, AStagePlayedAfterPeekingAtTheEndlessChoiceIsAStageRun) {
    // The map's endless button, then back: the stage chosen next is still a stage.
    data->wonderNanu.SetCurrentStage(4);
    // Stage 1 of this map is played in the city, so the wait is for city segments.
    ASSERT_TRUE(StepUntil([] { return SegmentLoader::Instance &&
                                      !SegmentLoader::Instance->SegmentsOf(EnvironmentType::City, SegmentType::Stages).empty(); },
                          120));
    menus->DisplayCharacterSelect(true);
    Step(2);
    Press("WonderNanuSelectButton");
    Step(2);
    // Each hop is asserted before the next press, so a wrong screen stops the test there and not
    // at some later button.
    ASSERT_EQ(menus->MenuStack().back(), menus->menuStageSelect);
    Press("StageMapEndlessButton");
    Step(2);
    ASSERT_EQ(menus->MenuStack().back(), menus->menuCharacterSelect);
    // Steps back out of the character select that the endless button opened, without choosing
    // anyone.
    menus->PopMenu(true, true);
    Step(2);
    ASSERT_EQ(menus->MenuStack().back(), menus->menuStageSelect);
    Press("StageButton1");
    Step(2);
    ASSERT_EQ(menus->MenuStack().back(), menus->menuStagesPreGame);
    Press("StageLobbyPlayButton");
    Step(2);
    // The detour must leave no endless mode behind: what counts is the stage picked after it.
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::Stages);
    EXPECT_EQ(TempData::currentEnvironment, EnvironmentType::City);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuHUD);
}

}  // namespace
