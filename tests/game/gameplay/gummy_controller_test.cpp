/*
 * Checks what a sweet or coin is worth and what becomes of it from spawning to its return to the
 * pool. The score table needs no scene; the other tests spawn through the controller and mostly
 * call CollectGummy directly, so that touch and movement do not blur the sums. Gummies are reused
 * objects that move between the active and inactive lists, so much of the checking is about state
 * left from an earlier use: collected, magnetized or turned into a fish. Returns by distance
 * depend on her position in TempData.
 */
#include "game/gameplay/gummy_controller.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "engine/render/sprite_renderer.hpp"
#include "game/gameplay/player_super_nanu.hpp"
#include "game/progression/player_inventory.hpp"
#include "gameplay_test_scene.hpp"

namespace {

using gameplay_test::GameplayTest;

TEST(GummyScore, EveryKindScoresItsMultiplierTimesTheModifierTruncated) {
    struct Case {
        GummyType type;
        float m;
        int passive;
        int points;
    };
    // The passive addition comes in after the modifier: 200000 x 1.5 + 3740 = 303740, where adding
    // it first would give 305610.
    const Case cases[] = {
        {GummyType::GummyBear, 1, 0, 10000},
        {GummyType::BlueCheesecake, 1, 0, 30000},
        {GummyType::OrangeCheesecake, 1, 0, 50000},
        {GummyType::SilverCoin, 1, 0, 5000},
        {GummyType::GoldCoin, 1, 0, 7500},
        {GummyType::LargeGoldCoin, 1, 0, 50000},
        {GummyType::LargeSweetBlue, 1, 0, 100000},
        {GummyType::LargeSweetOrange, 1, 0, 150000},
        {GummyType::LargeSweetPurple, 1, 0, 200000},
        // Frenzy at level 3: 50000 x 1.3f in single precision is just under 65000.
        {GummyType::OrangeCheesecake, CharacterData::FrenzyScoreModifierForLevel(3), 0, 64999},
        {GummyType::GummyBear, CharacterData::FrenzyScoreModifierForLevel(3), 0, 13000},
        {GummyType::GummyBear, 1.5f, 0, 15000},
        // The passive addition goes to sweets, never to coins.
        {GummyType::GummyBear, 1, 7940, 17940},
        {GummyType::SilverCoin, 1, 7940, 5000},
        {GummyType::LargeSweetPurple, 1.5f, 3740, 303740},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GummyController::ScoreFor(c.type, c.m, c.passive), c.points)
            << EnumName(c.type) << " m " << c.m << " P " << c.passive;
    }
    // What a coin pays into the wallet is apart from its score: a gold coin pays ten times a
    // silver one but scores 7500 against 5000. A sweet pays nothing.
    EXPECT_EQ(GummyController::CoinsFor(GummyType::SilverCoin, 1), 1);
    EXPECT_EQ(GummyController::CoinsFor(GummyType::GoldCoin, 1), 10);
    EXPECT_EQ(GummyController::CoinsFor(GummyType::LargeGoldCoin, 1), 100);
    EXPECT_EQ(GummyController::CoinsFor(GummyType::GummyBear, 1), 0);
}

class GummyControllerTest : public GameplayTest {
protected:
    // Places the gummy relative to her published position, so it works wherever the run has got
    // to. The tests that collect by hand use 30 ahead, well out of her touch. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    Gummy& Spawn(GummyType type, float aheadOfHer, float y = 0.3f) {
        Gummy* gummy = GummyController::Instance()->SpawnGummy(type);
        EXPECT_NE(gummy, nullptr);
        gummy->transform().SetPosition({TempData::playerCurrentPosition.x + aheadOfHer, y, 0});
        return *gummy;
    }
    // Looks for this very object by address and through every kind's list, so a gummy returned to
    // the wrong list still counts as pooled.
    bool IsPooled(Gummy& gummy) {
        for (auto& holder : GummyController::Instance()->inactiveGummies) {
            for (Gummy* g : holder.gummies) {
                if (g == &gummy) return true;
            }
        }
        return false;
    }
};

TEST_F(GummyControllerTest, ACoinGoesToTheWalletAtOnceAndCountsItsMission) {
    StartRun();
    auto& coins = TrackMission(MissionType::CollectGoldCoins);
    int wallet = PlayerInventory::coins.Get();
    int notified = 0;
    TempData::coinsUpdated.Subscribe([&] { ++notified; });
    GummyController::Instance()->CollectGummy(&Spawn(GummyType::GoldCoin, 30), 1, 1);
    EXPECT_EQ(PlayerInventory::coins.Get(), wallet + 10);
    EXPECT_EQ(TempData::CoinsThisRun(), 10);
    EXPECT_EQ(TempData::ScoreThisRun(), 7500);
    // The mission counts pieces and not their worth: one gold coin adds 10 to the wallet and 1
    // here.
    EXPECT_EQ(coins.progress, 1);
    EXPECT_EQ(notified, 1);
}

TEST_F(GummyControllerTest, ACoinOnAFullWalletLeavesItFullNotNegative) {
    StartRun();
    // The wallet has room for 3 of the 10 coins and the score for 100 of the 7500 points. Plain
    // int addition would overflow, so both have to stop at INT_MAX. The run's own coin count
    // starts low and still takes the full 10.
    PlayerInventory::coins.Set(INT_MAX - 3);
    TempData::SetScoreThisRun(INT_MAX - 100);
    GummyController::Instance()->CollectGummy(&Spawn(GummyType::GoldCoin, 30), 1, 1);
    EXPECT_EQ(PlayerInventory::coins.Get(), INT_MAX);
    EXPECT_EQ(TempData::ScoreThisRun(), INT_MAX);
    EXPECT_EQ(TempData::CoinsThisRun(), 10);
}

TEST_F(GummyControllerTest, ASweetCountsItsKindAndTheSweetsMission) {
    // One blue cheesecake counts for the general sweets mission and for that of its own kind. A
    // new run for each type keeps the two counts apart.
    for (MissionType type : {MissionType::CollectSweets, MissionType::CollectSmallBlueCheesecakeGummies}) {
        StartRun();
        auto& tracked = TrackMission(type);
        GummyController::Instance()->CollectGummy(&Spawn(GummyType::BlueCheesecake, 30), 1, 1);
        EXPECT_EQ(tracked.progress, 1) << EnumName(type);
    }
    // In the tutorial the score moves, missions do not.
    StartRun();
    auto& sweets = TrackMission(MissionType::CollectSweets);
    // Set after StartRun, so the reset at the start of the run cannot undo it.
    controller->isTutorialScene = true;
    GummyController::Instance()->CollectGummy(&Spawn(GummyType::GummyBear, 30), 1, 1);
    EXPECT_EQ(sweets.progress, 0);
    EXPECT_EQ(TempData::ScoreThisRun(), 10000);
}

TEST_F(GummyControllerTest, BonusTimeReplacesAnyModifierWithOneAndAHalf) {
    StartRun();
    TempData::bonusTimeActive = true;
    // The 1.3 passed in would give 13000. Bonus time puts 1.5 in its place and does not multiply
    // the two, which would give 19500.
    GummyController::Instance()->CollectGummy(&Spawn(GummyType::GummyBear, 30), 1.3f, 1);
    EXPECT_EQ(TempData::ScoreThisRun(), 15000);
}

TEST_F(GummyControllerTest, AGummyTouchedTwiceScoresOnce) {
    StartRun();
    Gummy& gummy = Spawn(GummyType::SilverCoin, 30);
    GummyController::Instance()->CollectGummy(&gummy, 1, 1);
    // The gummy is already marked as collected, so the second call adds neither score nor coin.
    // This matters because a gummy stays active for a while after it is taken, for its sparkles.
    GummyController::Instance()->CollectGummy(&gummy, 1, 1);
    EXPECT_EQ(TempData::ScoreThisRun(), 5000);
    EXPECT_EQ(TempData::CoinsThisRun(), 1);
}

TEST_F(GummyControllerTest, AFishCookieScoresTheCatsValueAlone) {
    StartRun();
    auto& sweets = TrackMission(MissionType::CollectSweets);
    // Bonus time and a modifier of 1.3 are both on to show that neither touches a fish's value.
    // The sweets mission does not count it either.
    TempData::bonusTimeActive = true;
    Gummy& gummy = Spawn(GummyType::GummyBear, 30);
    gummy.ChangeToFish();
    EXPECT_EQ(gummy.gummyRenderer->sprite.name, "fish_cookie");
    GummyController::Instance()->CollectGummy(&gummy, 1.3f, 1);
    EXPECT_EQ(TempData::ScoreThisRun(), CharacterData::Instance->CatPickupScoreMultiplier());
    EXPECT_EQ(TempData::ScoreThisRun(), 70400);
    EXPECT_EQ(sweets.progress, 0);
    // Collecting undoes the change at once, both the flag and the sprite, without waiting for the
    // return to the pool.
    EXPECT_FALSE(gummy.isFish);
    EXPECT_EQ(gummy.gummyRenderer->sprite.name, "gummy_bear");
}

TEST_F(GummyControllerTest, WonderNanuInFlightWithTheRobotAddsTheirBonusesToSweetsOnly) {
    // The level is set before the run starts, so it is in force when the first gummy is scored.
    CharacterData::Instance->wonderNanu.SetLevel(3);
    StartRun(EnvironmentType::City);
    ASSERT_TRUE(controller->IsAbilityActive()) << "she flies from the start";
    // The two bonuses are added together: 7940 on top of a gummy bear's 10000 gives 17940. The
    // silver coin afterwards adds its plain 5000.
    EXPECT_EQ(TempData::CurrentPassiveScoreAddition(), 4200 + 3740);
    GummyController::Instance()->CollectGummy(&Spawn(GummyType::GummyBear, 30), 1, 1);
    EXPECT_EQ(TempData::ScoreThisRun(), 17940);
    GummyController::Instance()->CollectGummy(&Spawn(GummyType::SilverCoin, 30), 1, 1);
    EXPECT_EQ(TempData::ScoreThisRun(), 17940 + 5000);
}

TEST_F(GummyControllerTest, TheHeroinesTouchCollectsThroughHerCollider) {
    StartRun();
    Spawn(GummyType::GummyBear, 1.0f, 0.4f);
    // Sixty frames are half a second, in which she runs 1.75 units and so passes the sweet 1 unit
    // ahead. Nothing calls CollectGummy here: the score can come only from the colliders meeting.
    Step(60);
    EXPECT_EQ(TempData::ScoreThisRun(), 10000);
}

TEST_F(GummyControllerTest, TheMagnetPullsOnlyGummiesWithinReach) {
    StartRun();
    TempData::magnetActive = true;
    TempData::magnetTimeLeft = 100;
    Gummy& near = Spawn(GummyType::GummyBear, 6.0f, 2.0f);
    Gummy& far = Spawn(GummyType::GummyBear, 7.0f, 2.0f);
    // Standing still keeps the two at 6 and 7 units ahead, one on either side of the magnet's
    // reach. If she ran, the far one would soon come within it.
    driver->speed = 0;
    float nearStart = near.transform().position().y;
    Step();
    EXPECT_TRUE(near.isMagnetized);
    EXPECT_FALSE(far.isMagnetized);
    Step(30);
    EXPECT_LT(near.transform().position().y, nearStart) << "drawn toward the magnet point";
    EXPECT_FLOAT_EQ(far.transform().position().y, 2.0f);
    // Once drawn, it stays drawn after the magnet ends.
    TempData::magnetActive = false;
    Step();
    EXPECT_TRUE(near.isMagnetized);
}

TEST_F(GummyControllerTest, AMagnetPickedUpMidRunPullsEverySweetInReachIntoThePetWhereverItGoes) {
    StartRun();
    Gummy& low = Spawn(GummyType::GummyBear, 4.0f, 1.5f);
    Gummy& high = Spawn(GummyType::SilverCoin, 5.0f, 4.0f);
    driver->speed = 0;
    Step(10);
    EXPECT_FALSE(low.isMagnetized) << "no magnet yet";
    EXPECT_FALSE(high.isMagnetized);
    Powerup* magnet = PowerupController::Instance()->SpawnPowerup(PowerupType::Magnet);
    ASSERT_NE(magnet, nullptr);
    PowerupController::Instance()->CollectPowerup(magnet);
    Step();
    EXPECT_TRUE(low.isMagnetized) << "from the frame after the pickup";
    EXPECT_TRUE(high.isMagnetized);
    // The pet flies to its magnet place over the next frames: both sweets follow it
    // there and are collected, not left at where it was when the pull began.
    driver->speed = 3.5f;
    // She runs again so that the pet moves along while it pulls. Five seconds are enough for both
    // sweets to arrive if they follow the pet and not a fixed point.
    EXPECT_TRUE(StepUntil([&] { return low.isCollected && high.isCollected; }, 600));
    EXPECT_GT(TempData::CoinsThisRun(), 0);

    // A sweet that went back to the pool while pulled is not pulled when the pool
    // hands it out again after the magnet has run out.
    driver->speed = 0;
    Gummy& passed = Spawn(GummyType::GummyBear, 3.0f, 3.0f);
    Step();
    ASSERT_TRUE(passed.isMagnetized);
    // Half a unit beyond the 20 at which passed gummies are returned. Her transform is moved to
    // the same x, so that her next update does not publish the old place again.
    TempData::playerCurrentPosition.x = passed.transform().position().x + 20.5f;
    heroine->transform().SetPosition({TempData::playerCurrentPosition.x, heroine->transform().position().y, 0});
    Step();
    ASSERT_TRUE(IsPooled(passed));
    TempData::magnetActive = false;
    Gummy* again = nullptr;
    // The pool hands out from its front, so the returned sweet comes up only after those before
    // it. The bound ends the loop with a failed assertion if it never comes.
    for (int i = 0; i < 2 * GummyController::InitialPoolSize && again != &passed; ++i) {
        again = &Spawn(GummyType::GummyBear, 3.0f, 3.0f);
    }
    ASSERT_EQ(again, &passed) << "the pool hands the same sweet out again";
    Step(5);
    EXPECT_FALSE(passed.isMagnetized);
    // An unchanged height shows that nothing pulled it, beyond what the flag says.
    EXPECT_FLOAT_EQ(passed.transform().position().y, 3.0f);
}

TEST_F(GummyControllerTest, CollectedSparklesFadeAndPassedGummiesGoBackToThePool) {
    StartRun();
    Gummy& collected = Spawn(GummyType::GummyBear, 30);
    Gummy& missed = Spawn(GummyType::GummyBear, 31);
    GummyController::Instance()->CollectGummy(&collected, 1, 1);
    ASSERT_FALSE(collected.sparkleRenderers.empty());
    engine::SpriteRenderer* sparkle = collected.sparkleRenderers[0];
    engine::Color authored = collected.sparkleOriginalColours[0];
    EXPECT_TRUE(sparkle->enabled());
    EXPECT_FALSE(collected.gummyRenderer->enabled());
    // At half a second the sparkle is part way through its fade, and after another full second it
    // is over. She runs about 5 units meanwhile, so the second sweet at 31 is still untouched.
    Step(60);
    EXPECT_LT(sparkle->color.a, authored.a);
    Step(120);
    EXPECT_FALSE(sparkle->enabled());
    // Once hidden, the sparkle gets its first colour back, alpha included, or the next use of this
    // gummy would start with a faded one.
    EXPECT_EQ(sparkle->color, authored);

    // Both go back once she is 20 units past them.
    TempData::playerCurrentPosition.x = missed.transform().position().x + 20.5f;
    heroine->transform().SetPosition({TempData::playerCurrentPosition.x, heroine->transform().position().y, 0});
    Step();
    EXPECT_TRUE(IsPooled(collected));
    EXPECT_TRUE(IsPooled(missed));
    EXPECT_FALSE(missed.gameObject().activeSelf());
}

TEST_F(GummyControllerTest, ARunClearPoolsEverythingAndUnfishesIt) {
    StartRun();
    Gummy& fish = Spawn(GummyType::GummyBear, 30);
    fish.ChangeToFish();
    Gummy& collected = Spawn(GummyType::GoldCoin, 31);
    GummyController::Instance()->CollectGummy(&collected, 1, 1);
    // Clearing works at once and regardless of distance: both gummies are still about 30 ahead.
    // Unlike a return by passing, it also undoes the fish.
    GummyController::Instance()->ClearGameGummies();
    for (auto& holder : GummyController::Instance()->activeGummies) EXPECT_TRUE(holder.gummies.empty());
    EXPECT_TRUE(IsPooled(fish));
    EXPECT_FALSE(fish.isFish);
    EXPECT_EQ(fish.gummyRenderer->sprite.name, "gummy_bear");
    // A leftover mark would make the gummy worthless on its next use, since a collected one scores
    // nothing.
    EXPECT_FALSE(collected.isCollected);
}

TEST_F(GummyControllerTest, AFishPassedByComesBackFromThePoolAsItsOwnSweet) {
    StartRun();
    auto* gummies = GummyController::Instance();
    // Empty the pool but for one, so the fish is the next one handed out.
    Gummy& fish = Spawn(GummyType::GummyBear, 30);
    fish.ChangeToFish();
    fish.DestroyGummy();
    EXPECT_TRUE(fish.isFish) << "a pass-by return leaves the change";
    while (gummies->inactiveGummies[0].gummies.front() != &fish) gummies->SpawnGummy(GummyType::GummyBear);
    // This spawn has to undo the fish, because the return above left it in place. Otherwise the
    // bear would score the cat's 70400 and not its own 10000.
    Gummy* again = gummies->SpawnGummy(GummyType::GummyBear);
    ASSERT_EQ(again, &fish);
    EXPECT_FALSE(again->isFish);
    EXPECT_EQ(again->gummyRenderer->sprite.name, "gummy_bear");
    gummies->CollectGummy(again, 1, 1);
    EXPECT_EQ(TempData::ScoreThisRun(), 10000);
}

TEST_F(GummyControllerTest, AnEmptyPoolGrowsByFour) {
    auto* gummies = GummyController::Instance();
    size_t pooled = gummies->inactiveGummies[0].gummies.size();
    EXPECT_EQ(pooled, 30u);
    // One more than the pool holds: the 31st request finds it empty, four are added, one of them
    // is handed out and three remain.
    for (size_t i = 0; i < pooled + 1; ++i) ASSERT_NE(gummies->SpawnGummy(GummyType::GummyBear), nullptr);
    EXPECT_EQ(gummies->activeGummies[0].gummies.size(), 31u);
    EXPECT_EQ(gummies->inactiveGummies[0].gummies.size(), 3u);
}

}  // namespace
