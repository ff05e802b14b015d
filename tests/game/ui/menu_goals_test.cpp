// The goals ladder: panel states and prizes collected once.
#include "game/ui/menu_goals.hpp"

#include <algorithm>
#include <string>

#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;
using State = MenuGoals::PanelState;

class MenuGoalsTest : public ProgressSceneTest {
protected:
    MenuGoals& Goals() { return *dynamic_cast<MenuGoals*>(menus->menuGoals); }
    void OpenGoals() {
        TempData::CurrentGameMode = GameMode::Endless;
        menus->DisplayEndlessPreGameMenu(EnvironmentType::Park, true);
        Step(2);
        Press("EndlessLobbyGoalsButton");
        Step(2);
        ASSERT_TRUE(Goals().IsPanelShowing());
    }
};

TEST_F(MenuGoalsTest, PrizesOfReachedGoalsAreCollectedOnce) {
    auto& goals = LevelObjectiveData::NanuGoals();
    // Two goals passed before, the best score on the third's objective.
    data->baseNanu.SetCurrentGoal(2);
    data->baseNanu.SetEndlessTopScore(goals[1].objective);
    PlayerInventory::coins.Set(0);
    OpenGoals();
    // The lobby's goal check cannot move on (the third is not reached), so:
    ASSERT_EQ(data->baseNanu.CurrentGoal(), 2);
    EXPECT_EQ(Goals().panelStates[0], State::ReadyToCollect);
    EXPECT_EQ(Goals().panelStates[1], State::ReadyToCollect);
    EXPECT_EQ(Goals().panelStates[2], State::Current);
    EXPECT_EQ(Goals().panelStates[3], State::Normal);
    EXPECT_EQ(Goals().scrollTarget, 0);
    EXPECT_FALSE(engine::ui::FindButton("GoalRow3CollectButton")->interactable);
    Shot("goals_two_ready");

    const int before = PlayerInventory::coins.Get() + PlayerInventory::crankyNanuTokens.Get() +
                       PlayerInventory::blackCatTokens.Get();
    Press("GoalRow1CollectButton");
    Step(2);
    const int after = PlayerInventory::coins.Get() + PlayerInventory::crankyNanuTokens.Get() +
                      PlayerInventory::blackCatTokens.Get();
    EXPECT_EQ(after, before + goals[0].prizeAmount);
    EXPECT_TRUE(goals[0].isCollected.Get());
    EXPECT_FALSE(Showing("GoalRow1CollectButton"));
    EXPECT_TRUE(Showing("GoalRow1Collected"));
    // Pressing where the button was pays nothing more, and neither does a reopening.
    driver->Click("GoalRow1");
    Press("GoalsCloseButton");
    Step(2);
    Press("EndlessLobbyGoalsButton");
    Step(2);
    EXPECT_EQ(Goals().panelStates[0], State::Collected);
    EXPECT_EQ(PlayerInventory::coins.Get() + PlayerInventory::crankyNanuTokens.Get() +
                  PlayerInventory::blackCatTokens.Get(),
              after);
    // The current goal cannot be collected before it is reached.
    EXPECT_FALSE(ObjectivesManager::CollectGoalPrize(data->baseNanu, goals, 2));
}

TEST_F(MenuGoalsTest, CurrentGoalReachedExactlyIsReadyAndPays) {
    auto& goals = LevelObjectiveData::NanuGoals();
    data->baseNanu.SetCurrentGoal(0);
    data->baseNanu.SetEndlessTopScore(goals[0].objective);
    // Not through the lobby: its check would move the goal on first.
    TempData::CurrentGameMode = GameMode::Endless;
    TempData::currentCharacter = &data->baseNanu;
    TempData::currentPet = &data->blackCat;
    objectives->SetCurrentObjectives(nullptr, nullptr, &goals[0], &goals);
    menus->DisplayGoalsMenu(&goals);
    Step(2);
    EXPECT_EQ(Goals().panelStates[0], State::ReadyToCollect);
    EXPECT_EQ(Goals().scrollTarget, 0);
    const int coinsBefore = PlayerInventory::coins.Get() + PlayerInventory::crankyNanuTokens.Get() +
                            PlayerInventory::blackCatTokens.Get();
    Press("GoalRow1CollectButton");
    Step(2);
    EXPECT_TRUE(goals[0].isCollected.Get());
    EXPECT_EQ(PlayerInventory::coins.Get() + PlayerInventory::crankyNanuTokens.Get() +
                  PlayerInventory::blackCatTokens.Get(),
              coinsBefore + goals[0].prizeAmount);
}

TEST_F(MenuGoalsTest, EveryGoalCompletedLeavesNoCurrentBanner) {
    auto& goals = LevelObjectiveData::NanuGoals();
    data->baseNanu.SetCompletedGoals(true);
    data->baseNanu.SetCurrentGoal(INT_MAX);
    data->baseNanu.SetEndlessTopScore(goals.back().objective);
    goals[0].isCollected.Set(true);
    OpenGoals();
    for (size_t i = 0; i < goals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Goals().panelStates[i], i == 0 ? State::Collected : State::ReadyToCollect);
    }
    EXPECT_EQ(Goals().scrollTarget, 1);
    EXPECT_FALSE(Showing("GoalRow1CurrentBanner"));
}

// The card's close button keeps clear of the lobby's settings gear behind it, on a
// 16:9, a 19.5:9 and a 4:3 screen.
class MenuGoalsLayoutTest : public MenuGoalsTest, public ::testing::WithParamInterface<engine::Vec2> {
protected:
    engine::Vec2 ScreenSize() const override { return GetParam(); }
};

TEST_P(MenuGoalsLayoutTest, TheCloseButtonKeepsClearOfTheSettingsGear) {
    OpenGoals();
    Step(30);
    auto* close = engine::ui::FindUiObject("GoalsCloseButton");
    auto* gear = engine::ui::FindUiObject("EndlessLobbySettingsButton");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(gear, nullptr);
    const engine::Rect a = engine::ui::RectOf(*close).ScreenRect();
    const engine::Rect b = engine::ui::RectOf(*gear).ScreenRect();
    // The gap between the two round faces, in pixels of a screen 720 high.
    const float scale = 720.0f / GetParam().y;
    const float dx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
    const float dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
    EXPECT_GE(std::max(dx, dy) * scale, 24.0f) << "close " << a.x << "," << a.y << " gear " << b.x << "," << b.y;
    // Still on the card's corner, and whole on the screen.
    const engine::Rect card = engine::ui::RectOf(*engine::ui::FindUiObject("GoalsCard")).ScreenRect();
    EXPECT_GT(a.x + a.w / 2, card.x + card.w - a.w);
    EXPECT_GE(a.y, 0.0f);
    EXPECT_LE(a.x + a.w, GetParam().x);
    Shot("goals_close_and_gear_" + std::to_string(static_cast<int>(GetParam().x)));
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, MenuGoalsLayoutTest,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{1560, 720}, engine::Vec2{1024, 768}));

}  // namespace
