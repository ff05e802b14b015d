// The wallet: token kinds per environment and the coin purchase.
#include "game/progression/player_inventory.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"
#include "progression_test_support.hpp"

namespace {

class PlayerInventoryTest : public ProgressionTest {
protected:
    // The message callback is static and may hold references to a test's local variables, as the
    // purchase test's lambda does, so it is cleared before they could be used after the test has
    // ended.
    void TearDown() override {
        PlayerInventory::showOkMessage = nullptr;
        ProgressionTest::TearDown();
    }
};

TEST_F(PlayerInventoryTest, TheCityHasWonderNanusTokensAndEveryOtherEnvironmentCrankyNanus) {
    // Four different balances let the checks below tell from the number alone which wallet was
    // read.
    PlayerInventory::crankyNanuTokens.Set(1);
    PlayerInventory::blackCatTokens.Set(2);
    PlayerInventory::wonderNanuTokens.Set(3);
    PlayerInventory::duzoRazTokens.Set(4);
    for (int i = 0; i < EnumCount<EnvironmentType>(); ++i) {
        const auto env = static_cast<EnvironmentType>(i);
        const bool city = env == EnvironmentType::City;
        // Addresses are compared, not balances, so a copy with the right number would not pass.
        EXPECT_EQ(&PlayerInventory::GetTokensFromEnvironment(env, false),
                  city ? &PlayerInventory::wonderNanuTokens : &PlayerInventory::crankyNanuTokens)
            << EnumName(env);
        EXPECT_EQ(&PlayerInventory::GetTokensFromEnvironment(env, true),
                  city ? &PlayerInventory::duzoRazTokens : &PlayerInventory::blackCatTokens)
            << EnumName(env);
        // The calls without an environment argument take it from TempData, so it has to be set
        // before they are checked.
        TempData::currentEnvironment = env;
        EXPECT_EQ(PlayerInventory::GetCurrentCharacterTokens(), city ? 3 : 1);
        EXPECT_EQ(PlayerInventory::GetPetTokens(), city ? 4 : 2);
    }
    CharacterData catalogue;
    // Asking by pet does not depend on the environment: both answers come right after the loop,
    // with its last environment still set.
    EXPECT_EQ(PlayerInventory::GetPetTokens(catalogue.dummy), 4);
    EXPECT_EQ(PlayerInventory::GetPetTokens(catalogue.blackCat), 2);
}

TEST_F(PlayerInventoryTest, APurchaseRunsOnlyWhenTheCoinsSufficeAndLeavesTheSpendingToIt) {
    std::vector<std::pair<std::string, std::string>> shown;
    PlayerInventory::showOkMessage = [&](const std::string& title, const std::string& text) {
        shown.emplace_back(title, text);
    };
    PlayerInventory::coins.Set(500);
    int bought = 0;
    // A price equal to the balance is affordable. The callback runs once, and the 500 coins stay
    // because the purchase itself deducts nothing.
    PlayerInventory::PurchaseWithCoins(500, [&] { ++bought; });
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(PlayerInventory::coins.Get(), 500) << "the buyer deducts the coins";
    EXPECT_TRUE(PlayerInventory::CanAffordCoins(500));
    EXPECT_FALSE(PlayerInventory::CanAffordCoins(501));
    EXPECT_TRUE(shown.empty());

    // The first refusal has no text of its own and gets the default one, while the second passes
    // its own. Neither runs the callback.
    PlayerInventory::PurchaseWithCoins(501, [&] { ++bought; });
    PlayerInventory::PurchaseWithCoins(501, [&] { ++bought; }, "Play more!");
    EXPECT_EQ(bought, 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, "Can't Afford!");
    EXPECT_EQ(shown[0].second,
              "You don't have enough coins or tokens for this. Complete missions and goals to get more!");
    EXPECT_EQ(shown[1].second, "Play more!");
}

TEST_F(PlayerInventoryTest, BalancesStopAtTheTopOfTheirIntegerAndNeverGoBelowZero) {
    struct Case {
        int start;
        long long amount;
        int expected;
    };
    // The sum has to be formed in a wider type than int: INT_MAX - 5 plus 10 would overflow, and
    // is held at INT_MAX instead. In the other direction 10 - 30 gives 0, not -20.
    const Case cases[] = {
        {40, 2, 42},
        {INT_MAX - 5, 10, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, 1LL << 62, INT_MAX},
        {10, -30, 0},
        {0, INT_MIN, 0},
    };
    for (SaveData::KWSaveInt* balance : {&PlayerInventory::coins, &PlayerInventory::wonderNanuTokens}) {
        for (const Case& c : cases) {
            balance->Set(c.start);
            PlayerInventory::Add(*balance, c.amount);
            EXPECT_EQ(balance->Get(), c.expected) << balance->key() << " " << c.start << " + " << c.amount;
            // Reading the settings directly shows that the limited value was stored, not just
            // cached in the holder.
            EXPECT_EQ(engine::Settings::Current().GetInt(balance->key()), c.expected) << "stored as shown";
        }
    }
}

}  // namespace
