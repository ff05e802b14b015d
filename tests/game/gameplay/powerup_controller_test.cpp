/*
 * Checks which powerups a random spawn may become, and what collecting each kind does to the
 * timers, the energy, the missions, the heroine and the pet. A powerup is spawned and then
 * collected by a direct call to the controller, without a contact. Its effects are kept as flags
 * and remaining times in the static TempData; OnUpdate counts these down and clears each flag, and
 * the heroine and pet follow them on later frames. DestroyPowerup is what finally takes a powerup
 * off the active list.
 */
#include "game/gameplay/powerup_controller.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.hpp"
#include "engine/render/particle_emitter.hpp"
#include "gameplay_test_scene.hpp"

namespace {

using gameplay_test::GameplayTest;

TEST(PowerupRandom, TheParkGivesEnergyMagnetOrSprintAndElsewhereEnergyGiantOrCoin) {
    const PowerupType park[] = {PowerupType::Energy, PowerupType::Magnet, PowerupType::Sprint};
    const PowerupType other[] = {PowerupType::Energy, PowerupType::Giant, PowerupType::Coin};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(PowerupController::ResolveRandom(r, EnvironmentType::Park), park[r]) << r;
        // Starting at 1 relies on Park being the first value of the enumeration; the rest share
        // one table.
        for (int e = 1; e < EnumCount<EnvironmentType>(); ++e) {
            EXPECT_EQ(PowerupController::ResolveRandom(r, static_cast<EnvironmentType>(e)), other[r]) << r << " " << e;
        }
    }
}

class PowerupControllerTest : public GameplayTest {
protected:
    Powerup& Spawn(PowerupType type) {
        Powerup* powerup = PowerupController::Instance()->SpawnPowerup(type);
        // ASSERT_NE cannot be used here, as it needs a function that returns nothing.
        EXPECT_NE(powerup, nullptr);
        return *powerup;
    }
    void Collect(PowerupType type) { PowerupController::Instance()->CollectPowerup(&Spawn(type)); }
};

TEST_F(PowerupControllerTest, ARandomPowerupIsDrawnFromTheEnvironmentsThree) {
    for (EnvironmentType environment : {EnvironmentType::Park, EnvironmentType::Snow}) {
        TempData::currentEnvironment = environment;
        std::set<PowerupType> seen;
        // If the draw is even, the chance that 60 tries miss one of the three is below one in a
        // billion.
        for (int i = 0; i < 60; ++i) {
            Powerup& powerup = Spawn(PowerupType::Random);
            // The powerup carries the type that was drawn and no longer Random.
            seen.insert(powerup.type);
            PowerupController::Instance()->DestroyPowerup(&powerup);
        }
        std::set<PowerupType> expected = environment == EnvironmentType::Park
                                             ? std::set{PowerupType::Energy, PowerupType::Magnet, PowerupType::Sprint}
                                             : std::set{PowerupType::Energy, PowerupType::Giant, PowerupType::Coin};
        EXPECT_EQ(seen, expected) << EnumName(environment);
    }
}

TEST_F(PowerupControllerTest, ASecondPickupRestartsTheTimeAtTheFullValue) {
    StartRun();
    driver->speed = 0;
    Collect(PowerupType::Magnet);
    Step(240);  // 2 s
    // Two of the three seconds are gone.
    EXPECT_NEAR(TempData::magnetTimeLeft, 1.0f, 0.02f);
    Collect(PowerupType::Magnet);
    // The time is set to 3 and not added to the second that was left, which would give 4.
    EXPECT_FLOAT_EQ(TempData::magnetTimeLeft, 3.0f);
    Step(348);  // 2.9 s after the second pickup
    EXPECT_TRUE(TempData::magnetActive);
    // 348 + 20 frames make about 3.07 seconds since the second pickup.
    Step(20);
    EXPECT_FALSE(TempData::magnetActive) << "3 s from the second pickup, not 6 in all";
}

TEST_F(PowerupControllerTest, SprintRunsThreeSecondsWithFourOfInvincibility) {
    StartRun();
    TempData::isInvincible = true;
    TempData::invincibilityTimeLeft = 20;  // bonus time's, cut short by the sprint
    Collect(PowerupType::Sprint);
    EXPECT_TRUE(TempData::sprintActive);
    EXPECT_FLOAT_EQ(TempData::sprintTimeLeft, 3);
    // The sprint overwrites the remaining time even when it was longer: 20 becomes 4.
    EXPECT_FLOAT_EQ(TempData::invincibilityTimeLeft, 4);
    EXPECT_TRUE(heroine->sprintParticles->isPlaying());
    Step(3 * 120 + 2);
    EXPECT_FALSE(TempData::sprintActive);
    EXPECT_TRUE(TempData::isInvincible);
    EXPECT_FALSE(heroine->sprintParticles->isPlaying());
    // 362 + 122 frames are just over four seconds, so the protection outlasts the sprint by one.
    Step(122);
    EXPECT_FALSE(TempData::isInvincible);
}

TEST_F(PowerupControllerTest, AFlagClearsOnTheFrameAfterItsTimeRunsOut) {
    TempData::CurrentPlayerState = PlayerState::Alive;
    // The controller is updated by hand in steps of half a second, so no scene frame has to run
    // and each update can be checked by itself.
    TempData::deltaTime = 0.5f;
    TempData::giantActive = true;
    TempData::giantTimeLeft = 0.5f;
    auto* powerups = PowerupController::Instance();
    // This update takes the time from 0.5 to 0 but leaves the flag set; the next one finds the
    // time used up and clears it.
    powerups->OnUpdate();
    EXPECT_TRUE(TempData::giantActive);
    EXPECT_FLOAT_EQ(TempData::giantTimeLeft, 0);
    powerups->OnUpdate();
    EXPECT_FALSE(TempData::giantActive);
    // The developer's invisibility keeps invincibility from counting down.
    TempData::devModeInvisible = true;
    TempData::isInvincible = true;
    TempData::invincibilityTimeLeft = 1;
    powerups->OnUpdate();
    EXPECT_FLOAT_EQ(TempData::invincibilityTimeLeft, 1);
}

TEST_F(PowerupControllerTest, EnergyPickupsHaveNoUpperLimitAndCountTwoMissions) {
    StartRun();
    auto& health = TrackMission(MissionType::CollectHealthPowerups);
    float full = TempData::currentPlayerEnergy;
    Collect(PowerupType::Energy);
    Collect(PowerupType::Energy);
    // Each pickup adds 10, even to an energy that is already at the starting value.
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, full + 20);
    EXPECT_EQ(health.progress, 2);
    auto& any = TrackMission(MissionType::CollectPowerups);
    Collect(PowerupType::Magnet);
    EXPECT_EQ(any.progress, 1);
}

TEST_F(PowerupControllerTest, ACollectedPowerupIsHiddenAndNotCollectedAgain) {
    StartRun();
    Powerup& powerup = Spawn(PowerupType::Energy);
    float energy = TempData::currentPlayerEnergy;
    PowerupController::Instance()->CollectPowerup(&powerup);
    // The second call must find the powerup already collected, or the energy would rise by 20.
    PowerupController::Instance()->CollectPowerup(&powerup);
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, energy + 10);
    EXPECT_FALSE(powerup.gameObject().activeSelf());
    // A reference to the controller's own list, so the removal further down shows in it as well.
    auto& active = PowerupController::Instance()->activePowerups[PowerupType::Energy];
    EXPECT_EQ(std::count(active.begin(), active.end(), &powerup), 1) << "listed until its tile goes";
    PowerupController::Instance()->DestroyPowerup(&powerup);
    EXPECT_TRUE(active.empty());
}

TEST_F(PowerupControllerTest, ASecondGiantPickupLeavesHerAtHerNormalSizeAfterwards) {
    StartRun();
    driver->speed = 0;
    // Copied before the first pickup, as the scale itself is about to change.
    engine::Vec3 normal = heroine->transform().localScale();
    Collect(PowerupType::Giant);
    // Growing takes several frames; half a second is enough to finish it.
    Step(60);
    EXPECT_NEAR(heroine->transform().localScale().x, normal.x * 2, 1e-4f);
    Collect(PowerupType::Giant);
    // Doubling the current scale again would show by now as four times the normal size.
    Step(60);
    EXPECT_NEAR(heroine->transform().localScale().x, normal.x * 2, 1e-4f) << "not four times";
    ASSERT_TRUE(StepUntil([] { return !TempData::giantActive; }, 6 * 120));
    // The flag clears first and she shrinks afterwards, so the size is read half a second later.
    Step(60);
    EXPECT_NEAR(heroine->transform().localScale().x, normal.x, 1e-4f);
    EXPECT_NEAR(heroine->transform().localScale().y, normal.y, 1e-4f);
}

TEST_F(PowerupControllerTest, TheMagnetSendsThePetAheadUntilItEnds) {
    StartRun();
    Pet* pet = heroine->petControl;
    ASSERT_NE(pet, nullptr);
    Collect(PowerupType::Magnet);
    // The pickup itself sets this, while the pet's new offset needs a frame to be chosen.
    EXPECT_TRUE(pet->canCollectGummies);
    Step();
    EXPECT_EQ(pet->followOffset(), Pet::followMagnetOffset);
    ASSERT_TRUE(StepUntil([] { return !TempData::magnetActive; }, 4 * 120));
    // The pet goes back to its usual place on the frame after the magnet's flag clears.
    Step();
    EXPECT_FALSE(pet->canCollectGummies);
    EXPECT_EQ(pet->followOffset(), Pet::followMainOffset);
}

}  // namespace
