// The endless lobby: the mission claim, the prize highlights and play.
#include "game/ui/menu_endless_pre_game.hpp"

#include "game/ui/menu_missions.hpp"
#include "game/ui/menu_theme.hpp"
#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;

// Adds up the coins and the four kinds of token, so a reward raises the total by its amount
// whichever of them it is paid in. The tests can compare before and after without knowing the
// reward's type.
int WalletTotal() {
    return PlayerInventory::coins.Get() + PlayerInventory::crankyNanuTokens.Get() +
           PlayerInventory::blackCatTokens.Get() + PlayerInventory::wonderNanuTokens.Get() +
           PlayerInventory::duzoRazTokens.Get();
}

class MenuEndlessPreGameTest : public ProgressSceneTest {
protected:
    // Opens the lobby on the Park side as a player would find it. A failed ASSERT in here returns
    // from this helper alone, so the calling test still runs on.
    void OpenLobby() {
        TempData::CurrentGameMode = GameMode::Endless;
        menus->DisplayEndlessPreGameMenu(EnvironmentType::Park, true);
        Step(2);
        ASSERT_TRUE(menus->menuEndlessPreGame->IsPanelShowing());
    }
    // The button must exist and carry its Image on the same object, since both lookups are
    // dereferenced unchecked.
    engine::Color FaceColour(const char* button) {
        return engine::ui::FindButton(button)->gameObject().GetComponent<engine::ui::Image>()->color;
    }
};

TEST_F(MenuEndlessPreGameTest, AReachedMissionPaysOnceAndMovesOnByOne) {
    auto& missions = LevelObjectiveData::NanuMissions();
    // Progress equal to the goal is the smallest value that counts as reached. It is set before
    // the lobby opens, because the gold face is expected as soon as the panel shows.
    missions[0].progress = missions[0].goal;
    OpenLobby();
    EXPECT_EQ(FaceColour("EndlessLobbyMissionsButton"), MenuEndlessPreGame::kPrizeWaits);
    Shot("endless_lobby_prize_waits");
    EXPECT_EQ(TextOf("EndlessLobbyMissionTitle"), "Bonus Mission (1/25)");
    // Taken after opening, so the difference below measures the press alone.
    const int before = WalletTotal();

    Press("EndlessLobbyMissionsButton");
    EXPECT_EQ(DialogTitle(), "MISSION COMPLETE!");
    EXPECT_EQ(WalletTotal(), before + missions[0].rewardAmount);
    EXPECT_EQ(data->baseNanu.CurrentMission(), 1);
    // A second press while the dialog is up reaches nothing below it; OK opens the list.
    Press("MsgBoxOk");
    Step(2);
    EXPECT_TRUE(menus->menuMissions->IsPanelShowing());
    Press("MissionsCloseButton");
    Step(2);
    EXPECT_EQ(TextOf("EndlessLobbyMissionTitle"), "Bonus Mission (2/25)");
    EXPECT_EQ(FaceColour("EndlessLobbyMissionsButton"), MenuTheme::kWhite);

    // The next mission is not reached: the button only opens the list.
    Press("EndlessLobbyMissionsButton");
    Step(2);
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());
    EXPECT_TRUE(menus->menuMissions->IsPanelShowing());
    // Measured against the same starting total as before, so a second payout of the first mission
    // would show here.
    EXPECT_EQ(WalletTotal(), before + missions[0].rewardAmount);
    EXPECT_EQ(data->baseNanu.CurrentMission(), 1);
}

TEST_F(MenuEndlessPreGameTest, EveryMissionClaimedIsSaidOnTheButton) {
    // One past the last index: 25 missions have the indexes 0 to 24, so 25 stands for all claimed.
    data->baseNanu.SetCurrentMission(CharacterRecord::kMissionCount);
    OpenLobby();
    EXPECT_EQ(TextOf("EndlessLobbyMissionsButton/Label"), "ALL DONE!");
    EXPECT_EQ(TextOf("EndlessLobbyMissionText"), "All missions complete!");
    const int before = WalletTotal();
    Press("EndlessLobbyMissionsButton");
    Step(2);
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());
    EXPECT_EQ(WalletTotal(), before);
    // Index 0 reads 1/25 and index 1 reads 2/25, but index 25 must not read 26/25: the counter
    // stops at the last mission.
    EXPECT_EQ(TextOf("MissionsCounter"), "Mission (25/25)");
}

TEST_F(MenuEndlessPreGameTest, GoalsButtonTurnsGoldOnlyAboveAnUncollectedObjective) {
    auto& goals = LevelObjectiveData::NanuGoals();
    struct Row {
        const char* label;
        int topScore;
        bool gold;
    };
    const Row rows[] = {{"equal to the first objective", goals[0].objective, false},
                        {"one point above", goals[0].objective + 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row sets all three values again, because opening the lobby runs a goal check that
        // can move the goal on and so spoil the next row.
        data->baseNanu.SetEndlessTopScore(row.topScore);
        data->baseNanu.SetCurrentGoal(0);
        data->baseNanu.SetCompletedGoals(false);
        OpenLobby();
        // Comparing two booleans lets one line check both that the gold appears and that it stays
        // away.
        EXPECT_EQ(FaceColour("EndlessLobbyGoalsButton") == MenuEndlessPreGame::kPrizeWaits, row.gold);
    }
}

TEST_F(MenuEndlessPreGameTest, PlayStartsAnEndlessRunInTheLobbysEnvironment) {
    // Play starts a run at once, so the City's endless segments have to be loaded before the
    // button is pressed.
    ASSERT_TRUE(StepUntil([] { return SegmentLoader::Instance &&
                                      !SegmentLoader::Instance->SegmentsOf(EnvironmentType::City, SegmentType::Endless).empty(); },
                          120));
    TempData::CurrentGameMode = GameMode::Endless;
    menus->DisplayEndlessPreGameMenu(EnvironmentType::City, true);
    Step(2);
    // Heroine and pet already follow from opening the lobby for the City, before Play is pressed.
    EXPECT_EQ(TempData::currentCharacter, &data->wonderNanu);
    EXPECT_EQ(TempData::currentPet, &data->dummy);
    Press("EndlessLobbyPlayButton");
    Step(2);
    EXPECT_EQ(TempData::currentEnvironment, EnvironmentType::City);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuHUD);
}

TEST_F(MenuEndlessPreGameTest, BackKeyLeavesOnlyWhenAllowed) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        // Each round starts from the main menu again, because the round that forbids leaving ends
        // with the lobby still open.
        menus->DisplayMainMenu();
        TempData::CurrentGameMode = GameMode::Endless;
        menus->DisplayEndlessPreGameMenu(EnvironmentType::Park, allowed);
        Step(2);
        driver->Press(engine::Key::Escape);
        Step(2);
        EXPECT_EQ(menus->menuEndlessPreGame->IsPanelShowing(), !allowed);
    }
}

}  // namespace
