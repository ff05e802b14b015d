// The game played from its menus, headless, by pressing buttons found by name.
#include "game/ui/progress_screens.hpp"

#include "engine/scene/scene.hpp"
#include "game/run/game_controller.hpp"
#include "game/demo/autoplay.hpp"
#include "game/ui/menu_level_summary.hpp"
#include "game/ui/menu_main.hpp"
#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;

class ProgressScreensFlowTest : public ProgressSceneTest {
protected:
    // Sixty frames make a second here, so the frame limits below can be read as time: 240 is four
    // seconds.
    float FrameTime() const override { return 1.0f / 60.0f; }
    // Waits for both kinds of park segment, so the stage test and the endless test can share it.
    // The loader may not exist in the first frames, which counts as not ready.
    void WaitForLevels() {
        ASSERT_TRUE(StepUntil(
            [] {
                auto* loader = SegmentLoader::Instance;
                return loader && !loader->SegmentsOf(EnvironmentType::Park, SegmentType::Stages).empty() &&
                       !loader->SegmentsOf(EnvironmentType::Park, SegmentType::Endless).empty();
            },
            240));
    }
    bool SummaryShowing() { return menus->menuLevelSummary->IsPanelShowing(); }
};

// SetUp has already called the builder once, so this call is a repeat. The summary must remain the
// same object, and none of the checked screens may be left open.
TEST_F(ProgressScreensFlowTest, BuildingTwiceKeepsOneSetOfScreens) {
    IMenu* summary = menus->menuLevelSummary;
    BuildProgressScreens(*engine::SceneManager::Instance().ActiveScene(), *menus);
    EXPECT_EQ(menus->menuLevelSummary, summary);
    for (IMenu* screen : {menus->menuCharacterSelect, menus->menuStageSelect, menus->menuStagesPreGame,
                          menus->menuEndlessPreGame, menus->menuGoals, menus->menuMissions,
                          menus->menuCharacterPetLevel}) {
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->IsPanelShowing());
    }
}

// Walks main menu, character select, stage map, lobby, run, summary and the next stage's lobby,
// with each screen checked before its button is pressed.
TEST_F(ProgressScreensFlowTest, StagesFromTheMainMenuThroughAnAutoplayedRunToTheNextStage) {
    WaitForLevels();
    // The automatic player is in the scene before Play is pressed, so nothing else has to steer
    // the run.
    engine::SceneManager::Instance().ActiveScene()->CreateObject("AutoPlayer").AddComponent<AutoPlayer>().retryEndlessRuns =
        false;
    ASSERT_TRUE(menus->mainMenu->IsPanelShowing());
    Press("StagesButton");
    Step(2);
    Press("CrankyNanuSelectButton");
    Step(2);
    ASSERT_TRUE(menus->menuStageSelect->IsPanelShowing());
    Press("StageButton1");
    Step(2);
    ASSERT_TRUE(menus->menuStagesPreGame->IsPanelShowing());
    EXPECT_EQ(TextOf("StageLobbyLevel"), "Level 1");
    Press("StageLobbyPlayButton");
    Step(2);
    ASSERT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    // 60 * 300 is 18,000 frames, or five minutes of game time, as the limit for the whole run.
    ASSERT_TRUE(StepUntil([this] { return SummaryShowing(); }, 60 * 300));
    Step(5);
    // The built-in player clears stage 1 well past its first star.
    auto& first = LevelObjectiveData::NanuStages()[0];
    EXPECT_GE(TempData::ScoreThisRun(), first.starOneScore);
    // Passing the stage at index 0 moves the saved progress to index 1, which is what lets Next go
    // on.
    EXPECT_EQ(data->baseNanu.CurrentStage(), 1);
    EXPECT_EQ(TextOf("SummaryTitle"), "SUCCESS!");
    // This is the stage's first run since the tables were reset, so its score becomes the best.
    EXPECT_EQ(first.topScoreAchieved.Get(), TempData::ScoreThisRun());
    Press("SummaryNextButton");
    Step(2);
    ASSERT_TRUE(menus->menuStagesPreGame->IsPanelShowing());
    EXPECT_EQ(TextOf("StageLobbyLevel"), "Level 2");
    EXPECT_EQ(objectives->currentStage, &LevelObjectiveData::NanuStages()[1]);
    EXPECT_EQ(TempData::currentStageNumber, 1);
}

TEST_F(ProgressScreensFlowTest, EndlessFromTheMainMenuToALevelUpAfterTheRun) {
    WaitForLevels();
    data->baseNanu.SetCurrentStage(4);  // four stages passed: endless is open
    menus->DisplayMainMenu();
    Step(2);
    Press("EndlessButton");
    Step(2);
    Press("CrankyNanuSelectButton");
    Step(2);
    ASSERT_TRUE(menus->menuEndlessPreGame->IsPanelShowing());
    Press("EndlessLobbyPlayButton");
    Step(60);
    ASSERT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    // Ends the run directly instead of waiting for a crash. The check above makes sure there is a
    // living player to end.
    GameController::Instance()->SetPlayerDead();
    ASSERT_TRUE(StepUntil([this] { return SummaryShowing(); }, 600));
    Step(5);
    EXPECT_TRUE(Showing("SummaryEndlessPanel"));
    Press("SummaryContinueButton");
    Step(2);
    ASSERT_TRUE(menus->menuEndlessPreGame->IsPanelShowing());

    CharacterRecord& nanu = data->baseNanu;
    // The purse holds exactly one upgrade, in coins and in tokens. The first purchase therefore
    // takes the coins to 0, and the second has to be refused with the level still at 2.
    PlayerInventory::coins.Set(nanu.CoinUpgradeCost());
    PlayerInventory::crankyNanuTokens.Set(nanu.TokenUpgradeCost());
    Press("EndlessLobbyCharacterUpgradeButton");
    Step(2);
    Press("CharPetLevelBuyButton");
    Step(2);
    EXPECT_EQ(nanu.Level(), 2);
    EXPECT_EQ(PlayerInventory::coins.Get(), 0);
    Press("CharPetLevelBuyButton");
    // DialogTitle steps 40 frames before it reads, so the dialog has time to appear.
    EXPECT_EQ(DialogTitle(), "CAN'T AFFORD!");
    EXPECT_EQ(nanu.Level(), 2);
    Press("MsgBoxOk");
    Step(2);
    Press("CharPetLevelCloseButton");
    Step(2);
    // The lobby underneath must show the new level once the upgrade screen closes. The path names
    // the label under that button.
    EXPECT_EQ(TextOf("EndlessLobbyCharacterUpgradeButton/Label"), "Level 2");
}

}  // namespace
