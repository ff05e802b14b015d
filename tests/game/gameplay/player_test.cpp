/*
 * Checks how the heroine jumps, slides, takes hits, dies and pauses, and which heroine and pet
 * each environment provides. Commands go through the controller, or through simulated keys, and
 * take effect on the current heroine; Step then advances the scene by 1/120 second a frame. Many
 * hits are delivered by calling PlayerOnCollision on an obstacle placed out of reach, so their
 * moment is exact. Energy, player state and powerup timers live in the static TempData, and
 * StartRun begins each case with a new run.
 */
#include "game/gameplay/player.hpp"

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "game/gameplay/player_keyboard_controls.hpp"
#include "game/gameplay/pet_black_cat.hpp"
#include "game/gameplay/pet_dummy.hpp"
#include "game/gameplay/player_nanu.hpp"
#include "game/gameplay/player_super_nanu.hpp"
#include "gameplay_test_scene.hpp"

namespace {

using gameplay_test::GameplayTest;

class PlayerTest : public GameplayTest {};

TEST_F(PlayerTest, ThirdJumpInTheAirDoesNothing) {
    StartRun();
    auto& doubles = TrackMission(MissionType::DoubleJumps);
    controller->JumpPlayer(false);
    EXPECT_FLOAT_EQ(VelocityY(), 7.5f);
    Step(20);
    ASSERT_FALSE(heroine->IsOnGround);
    controller->JumpPlayer(false);
    // The jump sets the vertical speed outright and does not add to what is left of the first
    // jump.
    EXPECT_FLOAT_EQ(VelocityY(), 7.5f) << "the double jump discards the fall speed";
    EXPECT_EQ(doubles.progress, 1);
    Step(20);
    float before = VelocityY();
    // The trigger may still be set from the earlier jumps. Once cleared, it can be set again only
    // by the third.
    heroine->playerAnims->ResetTrigger("Jump");
    controller->JumpPlayer(false);
    // No frame passes between the two readings, so gravity cannot account for a difference and the
    // speeds must match.
    EXPECT_FLOAT_EQ(VelocityY(), before);
    EXPECT_FALSE(heroine->playerAnims->IsTriggerSet("Jump"));
    EXPECT_EQ(doubles.progress, 1);
}

TEST_F(PlayerTest, OnlyTheSecondJumpInTheAirCountsForTheMission) {
    struct Case {
        const char* label;
        bool forced;
        bool secondInTheAir;
        int counted;
        float speed;
    };
    // Speed and count are independent: a forced jump is faster but counts nothing, while the
    // second jump in the air has the usual speed and counts one.
    const Case cases[] = {
        {"jump from the ground", false, false, 0, 7.5f},
        {"forced jump", true, false, 0, 9.5f},
        {"second jump in the air", false, true, 1, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new run puts her back on the ground with her jumps unused, so one case cannot affect
        // the next.
        StartRun();
        auto& doubles = TrackMission(MissionType::DoubleJumps);
        controller->JumpPlayer(c.forced);
        if (c.secondInTheAir) {
            Step(10);
            controller->JumpPlayer(false);
        }
        EXPECT_FLOAT_EQ(VelocityY(), c.speed);
        EXPECT_EQ(doubles.progress, c.counted);
    }
}

TEST_F(PlayerTest, ASlideObstacleIsPassedOnlyWhileSlidingOnTheGround) {
    struct Case {
        const char* label;
        bool sliding;
        bool inTheAir;
        float energyLost;
    };
    const Case cases[] = {
        {"sliding on the ground", true, false, 0},
        {"upright on the ground", false, false, 10},
        {"sliding in the air", true, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartRun();
        float energy = TempData::currentPlayerEnergy;
        if (c.inTheAir) {
            // She has to leave the ground before the slide is requested, so that she is both
            // sliding and airborne at the contact.
            controller->JumpPlayer(false);
            Step(15);
        }
        if (c.sliding) {
            // A request lasts only briefly. The first one and the frame after it start the slide,
            // and the second keeps it alive until the contact.
            controller->SlidePlayer();
            Step();
            controller->SlidePlayer();
            ASSERT_TRUE(heroine->isSliding);
        }
        auto& obstacle = MakeObstacle("Slide", heroine->transform().position().x + 5, {1.2f, 1.0f});
        heroine->PlayerOnCollision(ColliderOf(obstacle));
        EXPECT_FLOAT_EQ(energy - TempData::currentPlayerEnergy, c.energyLost);
        // Otherwise the next case's heroine could run into it.
        engine::GameObject::Destroy(&obstacle);
    }
}

TEST_F(PlayerTest, SlidingRunsUnderASlideObstacleWithoutHarm) {
    StartRun();
    float energy = TempData::currentPlayerEnergy;
    // The obstacle's picture leaves a 0.5 gap; its trigger reaches the ground.
    MakeObstacle("Slide", heroine->transform().position().x + 1.5f, {1.2f, 1.0f});
    // 150 frames at 3.5 units a second carry her about 4.4 units, well past the obstacle. The
    // slide is requested anew on every frame because it ends soon after the requests stop.
    for (int frame = 0; frame < 150; ++frame) {
        controller->SlidePlayer();
        Step();
    }
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, energy);
    EXPECT_FALSE(heroine->isStumbling);

    // The same obstacle run into upright hurts.
    MakeObstacle("Slide", heroine->transform().position().x + 1.5f, {1.2f, 1.0f});
    // In 90 frames she covers about 2.6 units, enough to reach the obstacle. The stumble that
    // follows keeps the longer contact from costing more than one 10.
    Step(90);
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, energy - 10);
    EXPECT_TRUE(heroine->isStumbling);
}

TEST_F(PlayerTest, NoHarmWithinTwoSecondsOfAHit) {
    StartRun();
    // In the 1.9 seconds below she would run about 6.6 units and hit the obstacle at 5 by herself.
    driver->speed = 0;
    float energy = TempData::currentPlayerEnergy;
    auto& obstacle = MakeObstacle("Jump", heroine->transform().position().x + 5);
    heroine->PlayerOnCollision(ColliderOf(obstacle));
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, energy - 10);
    Step(228);  // 1.9 s
    heroine->PlayerOnCollision(ColliderOf(obstacle));
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, energy - 10) << "still stumbling";
    // 228 + 20 frames make about 2.07 seconds since the first hit. The refused hit at 1.9 seconds
    // did not restart the time, or she would still be stumbling.
    Step(20);  // past 2 s
    EXPECT_FALSE(heroine->isStumbling);
    heroine->PlayerOnCollision(ColliderOf(obstacle));
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, energy - 20);
}

TEST_F(PlayerTest, TheTutorialGatesContactsAndStopsHerAtTheFirstHit) {
    StartRun();
    bool canCollide = false;
    std::vector<bool> stops;
    controller->isTutorialScene = true;
    // The controller asks this before it lets a contact count. The variable is captured by
    // reference, so the test can open the gate halfway through.
    controller->tutorial.canCollide = [&] { return canCollide; };
    controller->tutorial.hitFirstStop = [] { return true; };
    controller->tutorial.stopPlayer = [&](bool stop) { stops.push_back(stop); };
    float energy = TempData::currentPlayerEnergy;
    auto& obstacle = MakeObstacle("Jump", heroine->transform().position().x + 5);
    heroine->PlayerOnCollision(ColliderOf(obstacle));
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, energy);
    // A contact that is gated off neither hurts her nor stops her.
    EXPECT_TRUE(stops.empty());
    canCollide = true;
    heroine->PlayerOnCollision(ColliderOf(obstacle));
    // Exactly one call, with true: the first hit stops her and nothing releases her within the
    // same contact. The hit still costs its 10 energy.
    EXPECT_EQ(stops, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, energy - 10);
}

TEST_F(PlayerTest, AHitThatUsesUpTheEnergyEndsTheRun) {
    StartRun();
    // Exactly the cost of one hit, so the test covers the boundary: 0 energy is already death.
    TempData::currentPlayerEnergy = 10;
    auto& obstacle = MakeObstacle("Jump", heroine->transform().position().x + 5);
    heroine->PlayerOnCollision(ColliderOf(obstacle));
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Dead);
    EXPECT_EQ(TempData::currentPlayerEnergy, 0);
}

TEST_F(PlayerTest, AGiantKicksObstaclesAwayAndCountsThemAsDestroyed) {
    StartRun();
    auto& destroyed = TrackMission(MissionType::DestroyObstacles);
    TempData::giantActive = true;
    // Long enough that neither timer can run out during the test.
    TempData::giantTimeLeft = 100;
    TempData::isInvincible = true;
    TempData::invincibilityTimeLeft = 100;
    float energy = TempData::currentPlayerEnergy;
    auto& obstacle = MakeObstacle("Jump", heroine->transform().position().x + 5);
    // A copy, since the kick moves the obstacle itself.
    engine::Vec3 start = obstacle.transform().position();
    heroine->PlayerOnCollision(ColliderOf(obstacle));
    Step(60);
    EXPECT_EQ(destroyed.progress, 1);
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, energy);
    // Within half a second it has flown more than 4 units both forward and up.
    EXPECT_GT(obstacle.transform().position().x, start.x + 4);
    EXPECT_GT(obstacle.transform().position().y, start.y + 4);
}

TEST_F(PlayerTest, DeadlyContactAndFallingKillEvenWhileInvincible) {
    for (bool byFall : {false, true}) {
        SCOPED_TRACE(byFall ? "fall below -3" : "InstantDeath contact");
        StartRun();
        TempData::isInvincible = true;
        // Both protections are given ample time, so neither can have lapsed by the moment she
        // dies.
        TempData::invincibilityTimeLeft = 100;
        TempData::giantActive = true;
        TempData::giantTimeLeft = 100;
        if (byFall) {
            // Just under the limit of -3. The frames afterwards are needed because the fall is
            // noticed in the update and not by a contact.
            heroine->transform().SetPosition({heroine->transform().position().x, -3.2f, 0});
            Step(2);
        } else {
            auto& deadly = MakeObstacle("InstantDeath", heroine->transform().position().x + 5);
            heroine->PlayerOnCollision(ColliderOf(deadly));
        }
        EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Dead);
        EXPECT_EQ(TempData::currentPlayerEnergy, 0);
    }
}

TEST_F(PlayerTest, TheCityGivesWonderNanuAndTheRobotEveryOtherPlaceCrankyNanuAndTheCat) {
    // Going through the whole enumeration means that a newly added environment is tested too, and
    // is expected to behave like the others outside the City.
    for (int e = 0; e < EnumCount<EnvironmentType>(); ++e) {
        auto environment = static_cast<EnvironmentType>(e);
        SCOPED_TRACE(std::string(EnumName(environment)));
        StartRun(environment);
        bool city = environment == EnvironmentType::City;
        // Comparing with the flag tests both directions: the City must give this type, and the
        // other environments must not.
        EXPECT_EQ(dynamic_cast<PlayerSuperNanu*>(heroine) != nullptr, city);
        EXPECT_EQ(dynamic_cast<PlayerNanu*>(heroine) != nullptr, !city);
        EXPECT_EQ(dynamic_cast<PetDummy*>(heroine->petControl) != nullptr, city);
        EXPECT_EQ(dynamic_cast<PetBlackCat*>(heroine->petControl) != nullptr, !city);
        // The addresses are compared: the current character has to be the catalogue's own entry,
        // not a copy of it.
        EXPECT_EQ(TempData::currentCharacter,
                  city ? &CharacterData::Instance->wonderNanu : &CharacterData::Instance->baseNanu);
        EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    }
    // Each reset replaced the heroine: one is left.
    EXPECT_EQ(controller->transform().gameObject().GetComponentsInChildren<Player>().size(), 1u);
}

TEST_F(PlayerTest, ARunStartsWithTheCharactersHealthAndTheCameraBesideHer) {
    TempData::currentEnvironment = EnvironmentType::Park;
    // The reset is called directly so that her starting position can be read before a frame has
    // moved her. The fixture's heroine pointer then has to be set by hand.
    controller->ResetPlayer();
    heroine = controller->currentCharacter;
    ASSERT_NE(heroine, nullptr);
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, static_cast<float>(CharacterData::Instance->baseNanu.TotalHealth()));
    EXPECT_GT(TempData::currentPlayerEnergy, 0);
    EXPECT_EQ(heroine->transform().localPosition(), (engine::Vec3{-2, 1, 0}));
    EXPECT_FLOAT_EQ(heroine->playerRigidBody->gravityScale(), 2);
    float x0 = heroine->transform().position().x;
    Step(120);
    EXPECT_NEAR(heroine->transform().position().x - x0, 3.5f, 0.05f) << "one second of running";
    // The shared position that other objects read must keep up with her transform.
    EXPECT_NEAR(TempData::playerCurrentPosition.x, heroine->transform().position().x, 1e-4f);
}

TEST_F(PlayerTest, SlidingSwapsTheColliderAndEndsWhenRequestsStop) {
    StartRun();
    controller->SlidePlayer();
    Step();
    EXPECT_TRUE(heroine->isSliding);
    EXPECT_EQ(heroine->mainCollider->size, Player::colliderSizeSliding);
    EXPECT_EQ(heroine->mainCollider->offset, Player::colliderOffsetSliding);
    // Gravity doubles for the length of the slide, from 2 to 4.
    EXPECT_FLOAT_EQ(heroine->playerRigidBody->gravityScale(), 4);
    EXPECT_TRUE(heroine->playingSlideSmoke);
    // No new request is made, and within two frames the slide ends and puts back the collider, the
    // gravity and the smoke.
    Step(2);
    EXPECT_FALSE(heroine->isSliding);
    EXPECT_EQ(heroine->mainCollider->size, Player::colliderSizeStanding);
    EXPECT_FLOAT_EQ(heroine->playerRigidBody->gravityScale(), 2);
    EXPECT_FALSE(heroine->playingSlideSmoke);
}

TEST_F(PlayerTest, InBonusTimeAJumpLiftsHerOnlyBelowTheCeiling) {
    StartRun();
    TempData::bonusTimeActive = true;
    controller->ActivateBonusTime();
    EXPECT_TRUE(TempData::isInvincible);
    // Invincibility is granted for twenty seconds along with bonus time.
    EXPECT_FLOAT_EQ(TempData::invincibilityTimeLeft, 20);
    controller->SlidePlayer();
    EXPECT_FALSE(heroine->slideButtonHeld) << "no slides in bonus time";
    controller->JumpPlayer(false);
    // The usual jump speed of 7.5 is replaced by a gentle lift of 2.
    EXPECT_FLOAT_EQ(VelocityY(), 2);
    heroine->transform().SetLocalPosition({heroine->transform().localPosition().x, 0.8f, 0});
    // A falling speed that no jump would produce. If it is still -1 after the jump, the request
    // was ignored.
    heroine->playerRigidBody->SetVelocity({0, -1});
    controller->JumpPlayer(false);
    EXPECT_FLOAT_EQ(VelocityY(), -1);
}

TEST_F(PlayerTest, PausingFreezesTheBodyAndResumingThawsIt) {
    StartRun();
    TempData::CurrentPlayerState = PlayerState::Paused;
    // The state is a plain variable; the heroine notices the change only when a frame updates her.
    Step(3);
    EXPECT_FALSE(heroine->playerRigidBody->simulated());
    EXPECT_FALSE(heroine->canUpdateAbility);
    EXPECT_EQ(heroine->playerAnims->speed, 0);
    TempData::CurrentPlayerState = PlayerState::Alive;
    Step();
    EXPECT_TRUE(heroine->playerRigidBody->simulated());
    EXPECT_EQ(heroine->playerAnims->speed, 1);
}

TEST_F(PlayerTest, ADeadHeroineIsHeldStillAfterOneSecond) {
    StartRun();
    controller->SetPlayerDead();
    // Dying a second time must not disturb the hold that the first death set going.
    controller->SetPlayerDead();
    // Slightly more than a second, since she is held still only after that delay.
    Step(125);
    EXPECT_TRUE(heroine->playerRigidBody->isKinematic());
    EXPECT_EQ(heroine->playerRigidBody->velocity(), (engine::Vec2{0, 0}));
}

TEST_F(PlayerTest, KeysMakeTheSameCallsAsTheButtons) {
    engine::SceneManager::Instance().ActiveScene()->CreateObject("Keys").AddComponent<PlayerKeyboardControls>();
    StartRun();
    engine::Input::SetKey(engine::Key::Space, true);
    // The key is down for a single frame, which makes it one press and not a held button.
    Step();
    engine::Input::SetKey(engine::Key::Space, false);
    EXPECT_FALSE(heroine->IsOnGround);
    // Gravity has already acted for that frame, so the speed is a little below the full 7.5.
    EXPECT_GT(VelocityY(), 6.0f) << "a jump press";
    // She has to land first, so that the slide is tried from the ground.
    ASSERT_TRUE(StepUntil([this] { return heroine->IsOnGround; }, 240));
    engine::Input::SetKey(engine::Key::S, true);
    Step(3);
    EXPECT_TRUE(heroine->isSliding);
    engine::Input::SetKey(engine::Key::S, false);
    Step(3);
    EXPECT_FALSE(heroine->isSliding);

    // In bonus time a held key keeps lifting her, as the held button does.
    TempData::bonusTimeActive = true;
    controller->ActivateBonusTime();
    engine::Input::SetKey(engine::Key::Up, true);
    Step(60);
    EXPECT_GT(heroine->transform().position().y, 0.6f) << "held aloft";
    // Key states are kept in the static Input, so a key left down would carry over into later
    // tests.
    engine::Input::SetKey(engine::Key::Up, false);
}

}  // namespace
