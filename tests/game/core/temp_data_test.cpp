/*
 * Checks the state of the current run: setters that notify subscribers, the guard on the frenzy
 * counter, the reset at a run's start and the passive score sum. All of this state is static and
 * so shared by every test in the process, which is why the fixture resets it on both sides of each
 * test. Tests stand in for the heroine and pet by assigning callbacks.
 */
#include "game/core/temp_data.hpp"

#include <gtest/gtest.h>

namespace {

class TempDataTest : public ::testing::Test {
protected:
    void SetUp() override { TempData::ResetAllForTests(); }
    // The callbacks set in these tests capture locals by reference, so none may be called once its
    // test body has returned.
    void TearDown() override { TempData::ResetAllForTests(); }
};

TEST_F(TempDataTest, SettingAScoreFiresEvenWhenTheValueIsUnchanged) {
    int fired = 0;
    TempData::scoreUpdated.Subscribe([&] { ++fired; });
    TempData::SetScoreThisRun(0);
    TempData::SetScoreThisRun(0);
    EXPECT_EQ(fired, 2);
}

TEST_F(TempDataTest, FrenzyCounterIgnoresRisesWhileTheAbilityRuns) {
    bool active = false;
    TempData::isHeroineAbilityActive = [&] { return active; };
    TempData::SetGummiesForFrenzy(40);
    active = true;
    // With the ability running, a rise from 40 to 41 is dropped.
    TempData::SetGummiesForFrenzy(41);
    EXPECT_EQ(TempData::GummiesForFrenzy(), 40);
    // A drop to zero is still accepted during the ability, so the counter can be emptied.
    TempData::SetGummiesForFrenzy(0);
    EXPECT_EQ(TempData::GummiesForFrenzy(), 0);
    active = false;
    TempData::SetGummiesForFrenzy(40);
    TempData::SetGummiesForFrenzy(41);
    EXPECT_EQ(TempData::GummiesForFrenzy(), 41);
}

TEST_F(TempDataTest, SettingZeroNeedsNoHeroine) {
    // No ability callback is assigned in this test, so storing zero must work without one.
    TempData::SetGummiesForFrenzy(0);
    EXPECT_EQ(TempData::GummiesForFrenzy(), 0);
}

TEST_F(TempDataTest, ResetVariablesClearsTheRunButNotBonusTimeOrTheChoices) {
    int score = 0, coins = 0, gummies = 0;
    TempData::scoreUpdated.Subscribe([&] { ++score; });
    TempData::coinsUpdated.Subscribe([&] { ++coins; });
    TempData::gummyBearCountUpdated.Subscribe([&] { ++gummies; });
    TempData::CurrentGameMode = GameMode::Endless;
    TempData::currentEnvironment = EnvironmentType::City;
    TempData::bonusTimeActive = true;
    TempData::magnetActive = TempData::sprintActive = TempData::giantActive = TempData::isInvincible = true;
    TempData::magnetTimeLeft = TempData::sprintTimeLeft = TempData::giantTimeLeft = 2;
    TempData::invincibilityTimeLeft = 3;
    TempData::tilesPassed = 7;
    TempData::SetScoreThisRun(10);
    TempData::SetCoinsThisRun(5);
    // The setters above have already notified the subscribers; clearing the counts makes each 1
    // below stand for the reset's own single event.
    score = coins = gummies = 0;

    TempData::ResetVariables();

    EXPECT_EQ(score, 1);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(gummies, 1);
    EXPECT_EQ(TempData::ScoreThisRun(), 0);
    EXPECT_EQ(TempData::CoinsThisRun(), 0);
    EXPECT_EQ(TempData::tilesPassed, 0);
    EXPECT_FALSE(TempData::magnetActive || TempData::sprintActive || TempData::giantActive || TempData::isInvincible);
    EXPECT_EQ(TempData::invincibilityTimeLeft, 0);
    EXPECT_TRUE(TempData::bonusTimeActive) << "bonus time ends by its own timer";
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::Endless);
    EXPECT_EQ(TempData::currentEnvironment, EnvironmentType::City);
}

TEST_F(TempDataTest, DeveloperInvisibilityKeepsInvincibilityAcrossARunStart) {
    // This flag makes the reset leave both the invincibility flag and its remaining time alone; in
    // the test above, without it, 3 seconds became 0.
    TempData::devModeInvisible = true;
    TempData::isInvincible = true;
    TempData::invincibilityTimeLeft = 3.5f;
    TempData::ResetVariables();
    EXPECT_TRUE(TempData::isInvincible);
    EXPECT_EQ(TempData::invincibilityTimeLeft, 3.5f);
}

TEST_F(TempDataTest, PassiveScoreAdditionSumsPetAndHeroine) {
    // With no callbacks assigned the sum is 0; afterwards it is 3740 + 4200 = 7940.
    EXPECT_EQ(TempData::CurrentPassiveScoreAddition(), 0);
    TempData::petScoreAddition = [] { return 3740; };
    TempData::heroineScoreAddition = [] { return 4200; };
    EXPECT_EQ(TempData::CurrentPassiveScoreAddition(), 7940);
}

}  // namespace
