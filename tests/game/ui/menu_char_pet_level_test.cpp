// The character and pet level card: the upgrade rule, its refusal and free coins.
#include "game/ui/menu_char_pet_level.hpp"

#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;

// Drives the real pre-game lobby and upgrade card through button presses, then checks both what
// the widgets show and what the saved balances and levels hold. Each test sets the balances or
// levels it depends on before the card opens. OpenCard takes the common route to the card from the
// Park lobby; the Wonder Nanu and max level tests walk it by hand. Steps between presses let the
// menus advance before the next lookup.
class MenuCharPetLevelTest : public ProgressSceneTest {
protected:
    // The mode is set before the lobby is displayed, and the button name picks whether the card
    // opens for the heroine or the pet. The ASSERT at the end needs a void function, and when it
    // fails it leaves only this helper, not the calling test.
    void OpenCard(const char* upgradeButton) {
        TempData::CurrentGameMode = GameMode::Endless;
        menus->DisplayEndlessPreGameMenu(EnvironmentType::Park, true);
        Step(2);
        Press(upgradeButton);
        Step(2);
        ASSERT_TRUE(menus->menuCharacterPetLevel->IsPanelShowing());
    }
};

TEST_F(MenuCharPetLevelTest, UpgradeChecksCoinsTokensAndLevelBeforeSpendingEither) {
    struct Row {
        const char* label;
        bool pet;
        // The test starts with price minus shortfall, so 0 means exactly enough and 1 means one
        // below the price.
        int coinsShort, tokensShort;  // below the prices
        bool atMax;
        bool bought;
        const char* refusal;  // the dialog's text when refused
    };
    const std::string tokensFrom = " for this. Tokens come from missions and goals: complete them to get more!";
    // Kept as a named string because the rows hold its c_str() pointer, which has to stay valid
    // through the whole loop.
    const std::string oneToken = "You need 1 more token" + tokensFrom;
    const Row rows[] = {
        {"heroine, exactly enough", false, 0, 0, false, true, ""},
        {"heroine, a coin short", false, 1, 0, false, false,
         "You need 1 more coin for this. Play runs, complete missions and goals to get more!"},
        {"heroine, a token short", false, 0, 1, false, false, oneToken.c_str()},
        {"heroine, both short", false, 250, 3, false, false,
         "You need 250 more coins and 3 more tokens for this. Tokens come from missions and goals: complete them to get more!"},
        {"heroine at max level", false, 0, 0, true, false, PlayerInventory::kCantAffordText},
        {"pet, exactly enough", true, 0, 0, false, true, ""},
        {"pet, a token short", true, 0, 1, false, false, oneToken.c_str()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Both levels go back to 1 each round, since a bought row raises one of them and the
        // prices are read from the current level.
        data->baseNanu.SetLevel(1);
        data->blackCat.SetLevel(1);
        if (row.atMax) data->baseNanu.SetLevel(data->baseNanu.maxLevel);
        const int level = row.pet ? data->blackCat.Level() : data->baseNanu.Level();
        // At the max level the prices read 0; give the last real level's prices instead.
        const int coinPrice = row.pet ? data->blackCat.CoinUpgradeCost() : std::max(1, data->baseNanu.CoinUpgradeCost());
        // At the max level a cost of 0 becomes 1 here, so that row starts with 1 coin and 1 token.
        // Both balances then exceed the price, and the level alone must cause the refusal.
        const int tokenPrice = row.pet ? data->blackCat.TokenUpgradeCost() : std::max(1, data->baseNanu.TokenUpgradeCost());
        // A reference, so the Set below and the later checks work on the same saved counter that
        // belongs to this row's heroine or pet.
        SaveData::KWSaveInt& tokens = row.pet ? PlayerInventory::blackCatTokens : PlayerInventory::crankyNanuTokens;
        PlayerInventory::coins.Set(coinPrice - row.coinsShort);
        tokens.Set(tokenPrice - row.tokensShort);
        OpenCard(row.pet ? "EndlessLobbyPetUpgradeButton" : "EndlessLobbyCharacterUpgradeButton");
        Press("CharPetLevelBuyButton");
        if (row.bought) {
            Step(2);
            EXPECT_FALSE(KWMsgBox::IsShowingDialog());
            // The balance started at exactly the price, so 0 proves that the full price was taken,
            // and taken once.
            EXPECT_EQ(PlayerInventory::coins.Get(), 0);
            EXPECT_EQ(tokens.Get(), 0);
            EXPECT_EQ(row.pet ? data->blackCat.Level() : data->baseNanu.Level(), level + 1);
            EXPECT_EQ(TextOf("CharPetLevelLevel"), "Level " + std::to_string(level + 1));
            EXPECT_EQ(TextOf("CharPetLevelTotalCoins"), "0");
            // The level bought has its moment: rays round the card, LEVEL UP! rising.
            EXPECT_TRUE(Showing("CharPetLevelCardLevelUpBurst"));
            EXPECT_TRUE(Showing("CharPetLevelCardLevelUpCaption"));
            // Further steps move the level-up effect along before the picture is taken; they run
            // for the pet too, which takes no picture.
            Step(20);
            if (!row.pet) Shot("level_card_level_up");
        } else {
            // Read straight after the press with no step between, so the refusal dialog has to be
            // up by the time the press returns.
            EXPECT_EQ(DialogTitle(), "CAN'T AFFORD!");
            EXPECT_FALSE(Showing("CharPetLevelCardLevelUpBurst")) << "no moment for a refusal";
            EXPECT_EQ(KWMsgBox::Instance()->currentMessage().message, row.refusal);
            Press("MsgBoxOk");
            Step(2);
            // Both balances must be untouched even when only one was short: with a token missing,
            // the coins that would have sufficed stay unspent.
            EXPECT_EQ(PlayerInventory::coins.Get(), coinPrice - row.coinsShort);
            EXPECT_EQ(tokens.Get(), tokenPrice - row.tokensShort);
            EXPECT_EQ(row.pet ? data->blackCat.Level() : data->baseNanu.Level(), level);
        }
        // Closing the card has to uncover the lobby again, and it lets the next row open the card
        // from the same starting point.
        Press("CharPetLevelCloseButton");
        Step(2);
        EXPECT_FALSE(menus->menuCharacterPetLevel->IsPanelShowing());
        EXPECT_TRUE(menus->menuEndlessPreGame->IsPanelShowing());
    }
}

TEST_F(MenuCharPetLevelTest, CardOpenedForWonderNanuShowsTheCityTokens) {
    // The two counters differ on purpose: a card reading the wrong heroine's tokens would show 99
    // instead of 7.
    PlayerInventory::wonderNanuTokens.Set(7);
    PlayerInventory::crankyNanuTokens.Set(99);
    TempData::CurrentGameMode = GameMode::Endless;
    menus->DisplayEndlessPreGameMenu(EnvironmentType::City, true);
    Step(2);
    Press("EndlessLobbyCharacterUpgradeButton");
    Step(2);
    EXPECT_EQ(TextOf("CharPetLevelTokenText"), "7/" + std::to_string(data->wonderNanu.TokenUpgradeCost()));
    EXPECT_EQ(TextOf("CharPetLevelName"), data->wonderNanu.name);
}

TEST_F(MenuCharPetLevelTest, AtTheLastLevelTheTokensAndThePriceSayMax) {
    // A non-zero balance makes the check meaningful, because a plain balance over price text would
    // show these 25 tokens against a cost of 0.
    PlayerInventory::crankyNanuTokens.Set(25);
    data->baseNanu.SetLevel(data->baseNanu.maxLevel);
    TempData::CurrentGameMode = GameMode::Endless;
    menus->DisplayEndlessPreGameMenu(EnvironmentType::Park, true);
    Step(2);
    Press("EndlessLobbyCharacterUpgradeButton");
    Step(2);
    EXPECT_EQ(TextOf("CharPetLevelTokenText"), "MAX") << "not 25/0";
}

TEST_F(MenuCharPetLevelTest, FreeCoinsPayOnceOnTheRewardAndFailWithVideoFailed) {
    CreateAdverts();
    // A known starting balance lets the failed video be checked as exactly 10 and the paid one as
    // 10 plus kFreeCoins.
    PlayerInventory::coins.Set(10);
    KWAdverts::SetRewardedFails(true);
    OpenCard("EndlessLobbyCharacterUpgradeButton");
    Press("CharPetLevelExtraCoinsButton");
    EXPECT_EQ(DialogTitle(), "VIDEO FAILED");
    EXPECT_EQ(PlayerInventory::coins.Get(), 10);
    EXPECT_TRUE(Showing("CharPetLevelExtraCoinsButton")) << "a failed video leaves the offer";
    Press("MsgBoxOk");
    Step(2);

    // The failure switch is turned off before the card is reopened, so the next video pays out.
    KWAdverts::SetRewardedFails(false);
    Press("CharPetLevelCloseButton");
    Step(2);
    // The offer pays once, however often the card is opened again.
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        OpenCard("EndlessLobbyCharacterUpgradeButton");
        // Only the first pass presses the offer. The later two expect the same total and a hidden
        // button, which catches both a second payout and an offer that returns on reopening.
        if (opening == 0) {
            Press("CharPetLevelExtraCoinsButton");
            Step(3);
        }
        EXPECT_EQ(PlayerInventory::coins.Get(), 10 + MenuCharPetLevel::kFreeCoins);
        EXPECT_FALSE(Showing("CharPetLevelExtraCoinsButton"));
        Press("CharPetLevelCloseButton");
        Step(2);
    }
}

}  // namespace
