/*
 * Runs a gameplay scene frame by frame, 120 frames to the second, and checks two abilities:
 * Frenzy, charged by collected sweets, and the City heroine's flight, charged by time. StartRun
 * has to come first in a scene test, because the heroine, controller and driver pointers used
 * afterwards belong to the run it sets up. Where an exact count matters, a contact is handed
 * straight to PlayerOnCollision; where movement matters, Step lets the scene produce it. Results
 * are mostly read back from the static TempData, which the heroine, the pet and the controllers
 * share.
 */
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.hpp"
#include "game/gameplay/pet_dummy.hpp"
#include "game/gameplay/player_nanu.hpp"
#include "game/gameplay/player_super_nanu.hpp"
#include "game/level/tile.hpp"
#include "game/progression/character_data.hpp"
#include "gameplay_test_scene.hpp"

namespace {

using gameplay_test::GameplayTest;

class AbilityTest : public GameplayTest {
protected:
    // A gummy far ahead, touched by the heroine's collider.
    void Touch(GummyType type) {
        Gummy* gummy = GummyController::Instance()->SpawnGummy(type);
        // A fatal assertion leaves only this helper; the test that called it carries on.
        ASSERT_NE(gummy, nullptr);
        // The distance keeps physics from reporting the same sweet a second time, so one call adds
        // exactly one contact.
        gummy->transform().SetPosition({TempData::playerCurrentPosition.x + 15, 3, 0});
        heroine->PlayerOnCollision(*gummy->gameObject().GetComponent<engine::Collider>());
    }
    // The robot's missiles, fired beside her, would destroy obstacles of their own.
    void WithoutThePet() {
        Pet* pet = heroine->petControl;
        ASSERT_NE(pet, nullptr);
        pet->ResetPet();
        pet->gameObject().SetActive(false);
    }
};

TEST_F(AbilityTest, The175thSweetStartsFrenzyAndCoinsNeverCount) {
    StartRun();
    // Standing still, she meets no sweet except those the test hands her.
    driver->speed = 0;
    for (int i = 0; i < 174; ++i) Touch(GummyType::GummyBear);
    Touch(GummyType::GoldCoin);
    Touch(GummyType::LargeGoldCoin);
    EXPECT_EQ(TempData::GummiesForFrenzy(), 174);
    EXPECT_FALSE(controller->IsAbilityActive());
    // The bar is the share of the 175 sweets collected, here 174 / 175, or about 0.994. The two
    // coins left both the count and the bar where they were.
    EXPECT_NEAR(heroine->abilityBarValue, 174.0f / 175.0f, 1e-5f);
    // A cheesecake charges by one, like a gummy bear, and Frenzy starts inside this very contact,
    // without a frame in between.
    Touch(GummyType::BlueCheesecake);
    EXPECT_TRUE(controller->IsAbilityActive());
    // Sweets in Frenzy do not charge the next one.
    Touch(GummyType::GummyBear);
    EXPECT_EQ(TempData::GummiesForFrenzy(), 175);
    // Seven seconds of Frenzy and five frames to spare. The count stays at 175 throughout and goes
    // back to 0 when Frenzy ends.
    Step(7 * 120 + 5);
    EXPECT_FALSE(controller->IsAbilityActive());
    EXPECT_EQ(TempData::GummiesForFrenzy(), 0);
}

TEST_F(AbilityTest, FrenzyScoresHerPickupsWithHerLevelsModifierButNotThePets) {
    CharacterData::Instance->baseNanu.SetLevel(3);
    StartRun();
    driver->speed = 0;
    heroine->OnActivateAbility();
    Touch(GummyType::GummyBear);
    EXPECT_EQ(TempData::ScoreThisRun(), 13000);
    Touch(GummyType::OrangeCheesecake);
    // 64999 is what 50000 times 1.3 gives in single precision once the fraction is dropped, as the
    // product falls just short of 65000. The 10000 of the gummy bear rounds to an even 13000.
    EXPECT_EQ(TempData::ScoreThisRun(), 13000 + 64999);

    TempData::SetScoreThisRun(0);
    TempData::bonusTimeActive = true;
    Touch(GummyType::GummyBear);
    // Bonus time raises the same sweet from 13000 to 15000. The score was set to 0 first so that
    // this pickup is read alone.
    EXPECT_EQ(TempData::ScoreThisRun(), 15000);
    TempData::bonusTimeActive = false;

    // The pet's touch scores with modifier 1.
    TempData::SetScoreThisRun(0);
    Pet* pet = heroine->petControl;
    // Set by hand here; in play the magnet powerup turns it on.
    pet->canCollectGummies = true;
    Gummy* gummy = GummyController::Instance()->SpawnGummy(GummyType::GummyBear);
    pet->gameObject().GetComponent<PetCollision>()->OnTriggerEnter(*gummy->gameObject().GetComponent<engine::Collider>());
    EXPECT_EQ(TempData::ScoreThisRun(), 10000);
}

TEST_F(AbilityTest, FrenzyPullsTheSweetsAheadToHer) {
    StartRun();
    Gummy* gummy = GummyController::Instance()->SpawnGummy(GummyType::GummyBear);
    gummy->transform().SetPosition({TempData::playerCurrentPosition.x + 5, 2.5f, 0});
    heroine->OnActivateAbility();
    Step();
    EXPECT_TRUE(gummy->isMagnetized);
    // Being magnetized only marks the sweet, so the test also waits, for up to five seconds, until
    // it has really reached her.
    ASSERT_TRUE(StepUntil([gummy] { return gummy->isCollected; }, 600)) << "pulled into her collider";
}

TEST(FlightBonus, NineHundredPerLevelPlusFifteenHundredOrLevelOnes) {
    // Level 3 gives 3 * 900 + 1500 = 4200. Levels outside 1 to 7 fall back to level 1's 2400 and
    // are not clamped, so 8 does not give 7's 7800.
    const std::pair<int, int> cases[] = {{1, 2400}, {2, 3300}, {3, 4200}, {7, 7800}, {0, 2400}, {8, 2400}, {-3, 2400}};
    for (auto [level, bonus] : cases) EXPECT_EQ(PlayerSuperNanu::FlightBonusForLevel(level), bonus) << level;
    // The robot's bonus is 340 per level plus 3400: level 5 gives 1700 + 3400 = 5100. Levels out
    // of range fall back to level 1 here too.
    const std::pair<int, int> robot[] = {{1, 3740}, {2, 4080}, {5, 5100}, {7, 5780}, {0, 3740}, {9, 3740}};
    for (auto [level, bonus] : robot) EXPECT_EQ(PetDummy::SweetBonusForLevel(level), bonus) << level;
    // The catalogue's tables, which the content check scores stages with, agree.
    for (int level = -1; level <= 9; ++level) {
        // The loop runs past both ends of the valid levels, so the fallbacks are compared as well
        // as the tables.
        EXPECT_EQ(CharacterData::FlightBonusForLevel(level), PlayerSuperNanu::FlightBonusForLevel(level)) << level;
        EXPECT_EQ(CharacterData::RobotSweetBonusForLevel(level), PetDummy::SweetBonusForLevel(level)) << level;
        EXPECT_EQ(CharacterData::RobotMissileIntervalForLevel(level), PetDummy::MissileIntervalForLevel(level)) << level;
    }
}

TEST_F(AbilityTest, WonderNanuFliesAtTheStartAndAgainAfterTwentyEightSeconds) {
    StartRun(EnvironmentType::City);
    auto* nanu = dynamic_cast<PlayerSuperNanu*>(heroine);
    ASSERT_NE(nanu, nullptr);
    EXPECT_TRUE(controller->IsAbilityActive());
    EXPECT_TRUE(TempData::isInvincible);
    EXPECT_TRUE(nanu->isFlappyBird);
    // The bonus of level 1, added only while she flies; it is 0 again after landing.
    EXPECT_EQ(nanu->ScoreAdditionFromAbility(), 2400);
    Step(10);
    ASSERT_NE(nanu->ironNanuObject, nullptr);
    EXPECT_TRUE(nanu->ironNanuObject->activeSelf()) << "the flying figure replaces her";
    EXPECT_FALSE(nanu->charRenderer->gameObject().activeSelf());

    ASSERT_TRUE(StepUntil([this] { return !controller->IsAbilityActive(); }, 8 * 120));
    EXPECT_EQ(nanu->ScoreAdditionFromAbility(), 0);
    EXPECT_FALSE(nanu->isFlappyBird);
    // The charge starts when the flight ends. After 27 seconds it must still be incomplete, and
    // the wait below allows two more, so the 28 seconds are bracketed from both sides.
    Step(27 * 120);
    EXPECT_FALSE(controller->IsAbilityActive());
    ASSERT_TRUE(StepUntil([this] { return controller->IsAbilityActive(); }, 2 * 120));
}

TEST_F(AbilityTest, OnTheTutorialLevelsTheRechargedFlightDoesNotStart) {
    StartRun(EnvironmentType::City);
    // The flight at the start is allowed here too, so it has to end before the recharge can be
    // observed.
    ASSERT_TRUE(StepUntil([this] { return !controller->IsAbilityActive(); }, 8 * 120));
    TileData data;
    data.Name = "Tutorial tile";
    data.SegmentName = "Tutorial Level 2";
    Tile tile({0, 0}, data, nullptr);
    TempData::playerCurrentTile = &tile;
    // One second longer than a full charge takes.
    Step(29 * 120);
    EXPECT_FALSE(controller->IsAbilityActive());
    // A bar waiting at full would also leave the ability inactive. A low value shows that the
    // charge was used up: about one second of 28, or 0.04.
    EXPECT_LT(heroine->abilityBarValue, 0.1f) << "the charge began again from 0";
    // The tile lives on this function's stack, so the static pointer must not outlast it.
    TempData::playerCurrentTile = nullptr;
}

TEST_F(AbilityTest, InFlightSheLiftsIgnoresSlidesAndLeavesPowerupsAlone) {
    StartRun(EnvironmentType::City);
    ASSERT_TRUE(controller->IsAbilityActive());
    heroine->transform().SetLocalPosition({heroine->transform().localPosition().x, 0.2f, 0});
    // Even a forced jump, which gives 9.5 on foot, only lifts her at 2 in flight.
    controller->JumpPlayer(true);
    EXPECT_FLOAT_EQ(VelocityY(), 2);
    controller->SlidePlayer();
    EXPECT_FALSE(heroine->slideButtonHeld);
    Powerup* powerup = PowerupController::Instance()->SpawnPowerup(PowerupType::Energy);
    float energy = TempData::currentPlayerEnergy;
    heroine->PlayerOnCollision(*powerup->gameObject().GetComponent<engine::Collider>());
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, energy);
    EXPECT_TRUE(powerup->gameObject().activeSelf());
}

TEST_F(AbilityTest, ALaserCheckDestroysOnlyTheNearestObstacle) {
    StartRun(EnvironmentType::City);
    driver->speed = 0;
    WithoutThePet();
    auto& destroyed = TrackMission(MissionType::DestroyObstacles);
    auto* nanu = dynamic_cast<PlayerSuperNanu*>(heroine);
    float y = nanu->playerRigidBody->position().y;
    float x = heroine->transform().position().x;
    // Lowering each obstacle by half its 0.8 height puts it across the line at her body's height,
    // where the laser looks.
    auto& near = MakeObstacle("Jump", x + 2, {0.8f, 0.8f}, y - 0.4f);
    auto& far = MakeObstacle("Slide", x + 4, {0.8f, 0.8f}, y - 0.4f);
    // In flight the laser looks once per physics step: one frame here.
    Step();
    EXPECT_FALSE(near.activeSelf());
    EXPECT_TRUE(far.activeSelf()) << "one obstacle per check";
    EXPECT_EQ(destroyed.progress, 1);
    EXPECT_TRUE(nanu->newExplosion) << "an explosion where it stood";
    Step();
    EXPECT_FALSE(far.activeSelf());
    EXPECT_EQ(destroyed.progress, 2);
    EXPECT_FALSE(nanu->CheckLaserRaycast()) << "nothing left to hit";
}

TEST_F(AbilityTest, TheLaserSeesAnObstacleBehindARowOfSweets) {
    StartRun(EnvironmentType::City);
    driver->speed = 0;
    WithoutThePet();
    auto* nanu = dynamic_cast<PlayerSuperNanu*>(heroine);
    float y = nanu->playerRigidBody->position().y;
    float x = heroine->transform().position().x;
    std::vector<Gummy*> row;
    for (int i = 0; i < 6; ++i) {
        Gummy* gummy = GummyController::Instance()->SpawnGummy(GummyType::GummyBear);
        ASSERT_NE(gummy, nullptr);
        // The row runs from 1.5 to 3.5 ahead, wholly between her and the obstacle at 5.
        gummy->transform().SetPosition({x + 1.5f + 0.4f * static_cast<float>(i), y, 0});
        row.push_back(gummy);
    }
    auto& obstacle = MakeObstacle("Jump", x + 5, {0.8f, 0.8f}, y - 0.4f);
    // Called directly, with no frame in between, so the sweets are still in the way when the laser
    // looks.
    EXPECT_TRUE(nanu->CheckLaserRaycast());
    EXPECT_FALSE(obstacle.activeSelf());
    for (Gummy* gummy : row) EXPECT_TRUE(gummy->gameObject().activeSelf()) << "the sweets stay for her";
}

}  // namespace
