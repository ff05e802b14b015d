/*
 * Follows the letters from the spoken-for word to bonus time and back. BonusWord keeps track of
 * which places are lit; LetterController spawns the letters and, when a word is complete, starts a
 * timer that sets the queued tiles aside and lets the heroine float. The tests give each letter to
 * her collision handler directly, so no frames pass between pickups and the timings can be counted
 * exactly. With NANU as the word, N, A and U are enough, because one N lights both places.
 */
#include "game/gameplay/letter_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/sprite_renderer.hpp"
#include "game/core/game_constants.hpp"
#include "game/level/tile_controller.hpp"
#include "gameplay_test_scene.hpp"

namespace {

using gameplay_test::GameplayTest;

TEST(BonusWordTest, ARepeatedLetterLightsEveryPlaceOfIt) {
    BonusWord word("NANU");
    ASSERT_EQ(word.letters().size(), 4u);
    // The return value tells whether this letter completed the word. N lights places 0 and 2, A
    // place 1, and U then makes it true.
    EXPECT_FALSE(word.UpdateBonusTime(LetterType::N));
    EXPECT_TRUE(word.letters()[0].collected);
    EXPECT_TRUE(word.letters()[2].collected);
    EXPECT_FALSE(word.letters()[1].collected);
    EXPECT_FALSE(word.UpdateBonusTime(LetterType::Z)) << "a letter not in the word lights nothing";
    EXPECT_FALSE(word.UpdateBonusTime(LetterType::A));
    EXPECT_TRUE(word.UpdateBonusTime(LetterType::U));
    // Completing it clears it: a further letter starts the next word.
    EXPECT_FALSE(word.IsComplete());
    EXPECT_FALSE(word.UpdateBonusTime(LetterType::U));
    EXPECT_TRUE(word.letters()[3].collected);
    word.ResetBonusTime();
    EXPECT_FALSE(word.letters()[3].collected);
    // An empty word has no place left unlit, so a plain check for unlit places would call it
    // complete and the first letter would start bonus time.
    EXPECT_FALSE(BonusWord("").IsComplete());
    EXPECT_FALSE(BonusWord("").UpdateBonusTime(LetterType::A));
}

class LetterControllerTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        // The shared scene has no tile controller, but bonus time needs one to hold the tiles set
        // aside, so it is added here once the scene is loaded.
        tiles = &engine::SceneManager::Instance().ActiveScene()->CreateObject("TileController").AddComponent<TileController>();
        letters = LetterController::Instance();
        ASSERT_NE(letters, nullptr);
    }
    void Collect(LetterType type) {
        Letter* letter = letters->SpawnLetter(type);
        ASSERT_NE(letter, nullptr);
        // The collider goes straight to her handler, so the letter's position does not matter.
        // StartRun must have run first, or there is no heroine to touch it.
        heroine->PlayerOnCollision(*letter->gameObject().GetComponent<engine::Collider>());
        EXPECT_FALSE(letter->gameObject().activeSelf()) << "hidden once collected";
    }
    // A name is enough, since the tests tell queued tiles apart by it alone.
    static TileData Queued(const std::string& name) {
        TileData data;
        data.Name = name;
        return data;
    }
    TileController* tiles = nullptr;
    LetterController* letters = nullptr;
};

TEST_F(LetterControllerTest, ASpawnedLetterWearsItsOwnFace) {
    Letter* letter = letters->SpawnLetter(LetterType::U);
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->type, LetterType::U);
    EXPECT_EQ(letter->letterRenderer->sprite.name, "letter_u");
    EXPECT_TRUE(letter->gameObject().activeSelf());
}

TEST_F(LetterControllerTest, CompletingTheWordStartsTwentySecondsOfBonusTime) {
    StartRun();
    driver->speed = 0;
    Collect(LetterType::N);
    Collect(LetterType::A);
    EXPECT_FALSE(TempData::bonusTimeActive);
    // Two letters at 30000 each. The word is not complete yet, so bonus time is still off.
    EXPECT_EQ(TempData::ScoreThisRun(), 60000);
    Collect(LetterType::U);
    EXPECT_TRUE(TempData::bonusTimeActive);
    EXPECT_TRUE(heroine->isFlappyBird);
    EXPECT_TRUE(TempData::isInvincible);
    EXPECT_FLOAT_EQ(heroine->playerRigidBody->gravityScale(), 0.5f);
    // A letter is worth 30000 also in bonus time, and starts the next word.
    TempData::SetScoreThisRun(0);
    Collect(LetterType::A);
    EXPECT_EQ(TempData::ScoreThisRun(), 30000);
    // Had the word stayed lit, this A would have completed it again and started a second timer.
    EXPECT_EQ(letters->RunningBonusTimers(), 1) << "the completed word was cleared";
    // Checked on both sides of the limit: still on after 19 seconds, over after 21.
    Step(19 * 120);
    EXPECT_TRUE(TempData::bonusTimeActive);
    Step(2 * 120);
    EXPECT_FALSE(TempData::bonusTimeActive);
    EXPECT_FALSE(heroine->isFlappyBird);
    EXPECT_FLOAT_EQ(heroine->playerRigidBody->gravityScale(), GameConstants::StandardGravity)
        << "her own gravity again, not only at her next jump";
}

TEST_F(LetterControllerTest, WonderNanusFlightEndingInBonusTimeLeavesHerFloating) {
    StartRun(EnvironmentType::City);
    driver->speed = 0;
    ASSERT_TRUE(controller->IsAbilityActive()) << "she flies from the start";
    Collect(LetterType::N);
    Collect(LetterType::A);
    Collect(LetterType::U);
    ASSERT_TRUE(TempData::bonusTimeActive);
    // The flight has to end inside the twenty seconds of bonus time. Its end must not give her
    // back normal gravity while bonus time still wants her floating.
    ASSERT_TRUE(StepUntil([this] { return !controller->IsAbilityActive(); }, 8 * 120));
    EXPECT_TRUE(heroine->isFlappyBird);
    EXPECT_FLOAT_EQ(heroine->playerRigidBody->gravityScale(), 0.5f);
    // The HUD sends the forced jump every frame while the button is held.
    float highest = -100;
    for (int frame = 0; frame < 120; ++frame) {
        controller->JumpPlayer(true);
        Step();
        highest = std::max(highest, heroine->transform().localPosition().y);
    }
    EXPECT_LT(highest, 1.5f) << "floating lifts her only below the ceiling";

    // A flight still going when bonus time ends keeps her floating.
    ASSERT_TRUE(StepUntil([] { return !TempData::bonusTimeActive; }, 20 * 120));
    Collect(LetterType::N);
    Collect(LetterType::A);
    Collect(LetterType::U);
    ASSERT_TRUE(TempData::bonusTimeActive);
    Step(15 * 120);
    // The flight must still be going when bonus time runs out, so one is started at 15 seconds if
    // none is on. The next wait ends five frames after the 20 seconds.
    if (!controller->IsAbilityActive()) heroine->OnActivateAbility();
    Step(5 * 120 + 5);
    ASSERT_FALSE(TempData::bonusTimeActive);
    ASSERT_TRUE(controller->IsAbilityActive());
    EXPECT_TRUE(heroine->isFlappyBird);
    EXPECT_FLOAT_EQ(heroine->playerRigidBody->gravityScale(), 0.5f);
}

TEST_F(LetterControllerTest, LettersAfterACompletedWordKeepTheTilesSetAsideForAfterwards) {
    StartRun();
    driver->speed = 0;
    TempData::tileSpawnList = {Queued("Before 1"), Queued("Before 2")};
    Collect(LetterType::N);
    Collect(LetterType::A);
    Collect(LetterType::U);
    ASSERT_TRUE(TempData::bonusTimeActive);
    ASSERT_EQ(tiles->tilesForAfterBonusTime.size(), 2u);
    // Stands for a tile queued during bonus time. If the second completed word set the queue aside
    // again, this one would replace the two from before.
    TempData::tileSpawnList.push_back(Queued("Bonus"));

    Step(10 * 120);
    Collect(LetterType::N);  // the word completed again: a second timer
    Collect(LetterType::A);
    EXPECT_EQ(letters->RunningBonusTimers(), 1);
    Collect(LetterType::U);
    EXPECT_EQ(letters->RunningBonusTimers(), 2);
    ASSERT_EQ(tiles->tilesForAfterBonusTime.size(), 2u);
    EXPECT_EQ(tiles->tilesForAfterBonusTime[0].Name, "Before 1");

    // The first timer ends bonus time at its own 20 s and gives the tiles back.
    Step(10 * 120 + 5);
    EXPECT_FALSE(TempData::bonusTimeActive);
    ASSERT_EQ(TempData::tileSpawnList.size(), 2u);
    EXPECT_EQ(TempData::tileSpawnList[0].Name, "Before 1");
    // The second one ends later without touching the queue.
    Step(10 * 120 + 5);
    EXPECT_EQ(letters->RunningBonusTimers(), 0);
    EXPECT_EQ(TempData::tileSpawnList.size(), 2u);
    EXPECT_FALSE(TempData::bonusTimeActive);
}

TEST_F(LetterControllerTest, TheHudsWordIsUsedWhenThereIsOne) {
    StartRun();
    std::vector<LetterType> told;
    // With this hook set, its answer decides and the controller's own word is left out. It returns
    // false throughout, so N, A and U start no bonus time.
    letters->updateBonusTime = [&](LetterType type) {
        told.push_back(type);
        return false;
    };
    Collect(LetterType::N);
    Collect(LetterType::A);
    Collect(LetterType::U);
    EXPECT_EQ(told, (std::vector{LetterType::N, LetterType::A, LetterType::U}));
    EXPECT_FALSE(TempData::bonusTimeActive);
}

TEST_F(LetterControllerTest, ADestroyedLetterGoesBackToItsPool) {
    Letter* letter = letters->SpawnLetter(LetterType::B);
    // Counted after the spawn has taken the letter out, so its return has to add exactly one. The
    // lists are indexed by letter, and 1 is B.
    size_t pooled = letters->inactiveLetters[1].size();
    letters->DestroyLetter(letter);
    EXPECT_EQ(letters->inactiveLetters[1].size(), pooled + 1);
    EXPECT_TRUE(letters->activeLetters[1].empty());
    EXPECT_EQ(letter->transform().parent(), &letters->transform());
}

}  // namespace
