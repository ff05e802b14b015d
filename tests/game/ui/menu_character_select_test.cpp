// The character select: the stage summary per heroine and where a pick leads.
#include "game/ui/menu_character_select.hpp"

#include "game/core/irun_controller.hpp"
#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;

// Opens the heroine select in its stages and endless forms, and follows picks and back steps by
// looking at the top of the menu stack. Progress is written straight into the shared stage table
// and character data before the screen is displayed, and the summaries are then read from its
// widgets. Game mode, current character and environment are global state, so the tests check them
// along with the visible menu.
class MenuCharacterSelectTest : public ProgressSceneTest {};

TEST_F(MenuCharacterSelectTest, StagesModeCountsStagesPassedAndStars) {
    auto& stages = LevelObjectiveData::NanuStages();
    stages[0].topScoreAchieved.Set(stages[0].starThreeScore + 1);  // 3 stars
    stages[1].topScoreAchieved.Set(stages[1].starOneScore + 1);    // 1 star
    stages[2].topScoreAchieved.Set(stages[2].starOneScore);        // 1: a threshold reached counts
    stages[3].topScoreAchieved.Set(stages[3].starOneScore - 1);    // 0: reached, not passed
    menus->DisplayCharacterSelect(true);
    Step(2);
    // Three stages earn at least one star, and the stars add up to 3 + 1 + 1 + 0 = 5. The totals
    // come from the table size, with three stars possible per stage, so adding stages does not
    // break the test.
    const int n = static_cast<int>(stages.size());
    EXPECT_EQ(TextOf("CrankyNanuStagesText"), "3/" + std::to_string(n));
    EXPECT_EQ(TextOf("CrankyNanuStarsText"), "5/" + std::to_string(3 * n));
    EXPECT_FALSE(Showing("CrankyNanuMedalSlider"));
}

// Reached from a run's end (the map's back arrow after a summary), the heroine select
// covers the run left standing with its own backdrop, edge to edge.
TEST_F(MenuCharacterSelectTest, ItCoversALeftRunWithItsOwnBackdrop) {
    // The run needs track segments, so the test waits for the loader to hold some and stops here
    // if none arrive.
    ASSERT_TRUE(StepUntil([] { return SegmentLoader::Instance && !SegmentLoader::Instance->Segments.empty(); }, 60));
    ChooseParkStages();
    IRunController::Current()->RestartGame();
    Step(120);
    ASSERT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    IRunController::Current()->SetPlayerDead();
    Step(30);
    // The map is displayed directly, without passing through the heroine select, yet its back
    // button must still lead there.
    menus->DisplayStageSelectMenu(&LevelObjectiveData::NanuStages());
    Step(2);
    Press("StageSelectBackButton");
    Step(2);
    ASSERT_EQ(menus->MenuStack().back(), menus->menuCharacterSelect);
    auto* backdrop = engine::ui::FindUiObject("CharacterSelectBackground");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->activeInHierarchy());
    const engine::Rect r = engine::ui::RectOf(*backdrop).ScreenRect();
    const engine::Rect screen = engine::ui::RectOf(*menus->menuCharacterSelect->Panel).ScreenRect();
    // The backdrop may overhang the panel but not fall short by more than half a unit: for a panel
    // from 0 to 100, its left edge is at most 0.5 and its right edge at least 99.5.
    EXPECT_LE(r.x, screen.x + 0.5f);
    EXPECT_LE(r.y, screen.y + 0.5f);
    EXPECT_GE(r.x + r.w, screen.x + screen.w - 0.5f);
    EXPECT_GE(r.y + r.h, screen.y + screen.h - 0.5f);
    Shot("character_select_after_a_run");
}

TEST_F(MenuCharacterSelectTest, PickingLeadsToTheMapOrTheLobbyOfTheHeroine) {
    menus->DisplayCharacterSelect(true);
    Step(2);
    Press("WonderNanuSelectButton");
    Step(2);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuStageSelect);
    EXPECT_EQ(TempData::currentCharacter, &data->wonderNanu);
    EXPECT_EQ(TempData::currentEnvironment, EnvironmentType::City);
    EXPECT_EQ(objectives->currentStageArray, &LevelObjectiveData::WonderNanuStages());

    // False asks for the endless form, where the same kind of pick leads to the lobby instead of
    // the map.
    menus->DisplayCharacterSelect(false);
    Step(2);
    EXPECT_TRUE(Showing("CrankyNanuMedalSlider"));
    Press("CrankyNanuSelectButton");
    Step(2);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuEndlessPreGame);
    EXPECT_EQ(TempData::currentCharacter, &data->baseNanu);
}

TEST_F(MenuCharacterSelectTest, EndlessModeHidesTheMedalOnceEveryGoalIsDone) {
    // Only one heroine is completed; the other keeps her slider, which shows that the medal is
    // hidden per heroine and not for the whole screen.
    data->baseNanu.SetCompletedGoals(true);
    menus->DisplayCharacterSelect(false);
    Step(2);
    EXPECT_FALSE(Showing("CrankyNanuMedalSlider"));
    EXPECT_FALSE(Showing("CrankyNanuMedal"));
    EXPECT_TRUE(Showing("WonderNanuMedalSlider"));
}

TEST_F(MenuCharacterSelectTest, BackOntoAnEarlierChoiceShowsItInItsOwnMode) {
    // Stages choice, the map, the map's endless button, then back twice.
    data->wonderNanu.SetCurrentStage(4);
    menus->DisplayCharacterSelect(true);
    Step(2);
    Press("WonderNanuSelectButton");
    Step(2);
    // This puts a second heroine select above the map, so the stack holds the stages select, the
    // map and the endless select.
    Press("StageMapEndlessButton");
    Step(2);
    ASSERT_EQ(menus->MenuStack().back(), menus->menuCharacterSelect);
    EXPECT_TRUE(Showing("WonderNanuMedalSlider"));
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::Endless);

    menus->PopMenu(true, true);
    Step(2);
    ASSERT_EQ(menus->MenuStack().back(), menus->menuStageSelect);
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::Endless) << "the map itself keeps the last choice";
    // Returning to the first select must bring back Stages, although the global mode was still
    // Endless on the map just above it.
    menus->PopMenu(true, true);
    Step(2);
    ASSERT_EQ(menus->MenuStack().back(), menus->menuCharacterSelect);
    EXPECT_TRUE(Showing("WonderNanuStagesText")) << "the stage summary, not the medal bars";
    EXPECT_FALSE(Showing("WonderNanuMedalSlider"));
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::Stages);
    // The pick confirms that the restored mode also steers navigation, not just which widgets are
    // drawn.
    Press("WonderNanuSelectButton");
    Step(2);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuStageSelect) << "a pick here still leads to the map";
}

}  // namespace
