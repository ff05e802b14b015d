// Every coin counter shows the stored balance while it is in view, also when the coins
// change on a screen laid over it.
#include <functional>

#include "engine/ui/number_format.hpp"
#include "game/ui/menu_char_pet_level.hpp"
#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;

class CoinCountersTest : public ProgressSceneTest {};

TEST_F(CoinCountersTest, ACounterUnderAnOverlayFollowsTheWallet) {
    struct Row {
        const char* label;
        const char* counter;
        // Opens the screen with the counter and lays the overlay over it.
        std::function<void()> open;
        // Changes the coins on the overlay, as the player does.
        std::function<void()> earn;
    };
    auto& goals = LevelObjectiveData::NanuGoals();
    const Row rows[] = {
        {"a goal's prize over the endless lobby", "EndlessLobbyTotalCoins",
         [&] {
             // Goal 1 is goals[0]. A top score equal to its objective reaches it, so its row has a
             // prize to collect.
             data->baseNanu.SetCurrentGoal(1);
             data->baseNanu.SetEndlessTopScore(goals[0].objective);
             // The row is about coins, so the goal has to pay in coins for the wallet to move.
             ASSERT_EQ(goals[0].prizeType, RewardType::Coins);
             ChooseParkEndless();
             menus->DisplayEndlessPreGameMenu(EnvironmentType::Park, true);
             Step(2);
             Press("EndlessLobbyGoalsButton");
         },
         [&] { Press("GoalRow1CollectButton"); }},
        {"free coins on the level card over the endless lobby", "EndlessLobbyTotalCoins",
         [&] {
             // The free coins come from an advert, so adverts must be there before the level card
             // opens.
             CreateAdverts();
             ChooseParkEndless();
             menus->DisplayEndlessPreGameMenu(EnvironmentType::Park, true);
             Step(2);
             Press("EndlessLobbyCharacterUpgradeButton");
         },
         [&] { Press("CharPetLevelExtraCoinsButton"); }},
        {"coins paid while the settings lie over the main menu", "CoinsText",
         [&] {
             menus->DisplayMainMenu();
             Step(2);
             menus->DisplaySettingsMenu();
         },
         [&] { PlayerInventory::Add(PlayerInventory::coins, 750); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Back to 1000 in each round, since the round before has paid coins in; it also gives the
        // known text "1,000".
        PlayerInventory::coins.Set(1000);
        row.open();
        Step(30);
        ASSERT_EQ(TextOf(row.counter), "1,000");
        // Taken with the overlay open, so an unchanged depth after the payment means that the
        // counter changed underneath it and not on being shown again.
        const size_t depth = menus->MenuStack().size();
        row.earn();
        Step(5);
        ASSERT_GT(PlayerInventory::coins.Get(), 1000) << "the overlay paid";
        EXPECT_EQ(menus->MenuStack().size(), depth) << "the overlay is still open";
        // The third row pays 750, so its counter must read "1,750"; the others are compared with
        // whatever balance the payment left.
        EXPECT_EQ(TextOf(row.counter), engine::ui::FormatN0(PlayerInventory::coins.Get()));
        // Clears the stack so that the next row starts from the main menu.
        menus->ClearToMainMenu(true);
        Step(2);
    }
}

}  // namespace
