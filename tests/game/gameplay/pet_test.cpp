/*
 * Covers the two pets that come with the heroines: the black cat in the park, which turns sweets
 * into fish, and the robot in the city, which fires volleys of missiles that burst into gummy
 * bears. Each test starts a run for the matching environment and takes the pet from the heroine,
 * most of them with the driver's speed at 0 so that distances hold. A pet charges, waits until it
 * may act, acts and charges again. The bears go through the sweets controller, or to the next tile
 * where there is one.
 */
#include "game/gameplay/pet.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/random.hpp"
#include "game/gameplay/pet_black_cat.hpp"
#include "game/gameplay/pet_dummy.hpp"
#include "game/level/tile.hpp"
#include "gameplay_test_scene.hpp"

namespace {

using gameplay_test::GameplayTest;

class PetTest : public GameplayTest {
protected:
    // Measured from the pet and not from the heroine, because the cat's reach is counted from
    // where the cat is.
    Gummy& SpawnAhead(Pet& pet, GummyType type, float ahead, float y = 0.5f) {
        Gummy* gummy = GummyController::Instance()->SpawnGummy(type);
        EXPECT_NE(gummy, nullptr);
        gummy->transform().SetPosition({pet.transform().position().x + ahead, y, 0});
        return *gummy;
    }
    // List 0 holds the gummy bears that are out of the pool, whether or not a tile has them too.
    size_t LiveBears() const { return GummyController::Instance()->activeGummies[0].gummies.size(); }
};

TEST_F(PetTest, TheCatsCandidatesAreBearsAndBlueCheesecakesFourAndAHalfToNineAhead) {
    StartRun();
    driver->speed = 0;
    auto* cat = dynamic_cast<PetBlackCat*>(heroine->petControl);
    ASSERT_NE(cat, nullptr);
    struct Case {
        const char* label;
        GummyType type;
        float ahead;
        bool magnetized;
        bool candidate;
    };
    const Case cases[] = {
        {"bear 4.4 ahead", GummyType::GummyBear, 4.4f, false, false},
        {"bear 4.5 ahead", GummyType::GummyBear, 4.5f, false, true},
        {"blue cheesecake 7 ahead", GummyType::BlueCheesecake, 7, false, true},
        {"bear exactly 9 ahead", GummyType::GummyBear, 9, false, true},
        {"bear 9.1 ahead", GummyType::GummyBear, 9.1f, false, false},
        {"magnetized bear", GummyType::GummyBear, 6, true, false},
        {"orange cheesecake", GummyType::OrangeCheesecake, 6, false, false},
        {"silver coin", GummyType::SilverCoin, 6, false, false},
    };
    // The accepted cases stand in the table at 4.5, 7 and 9, so the list comes out nearest first
    // without sorting.
    std::vector<Gummy*> expected;
    for (const Case& c : cases) {
        Gummy& gummy = SpawnAhead(*cat, c.type, c.ahead);
        gummy.isMagnetized = c.magnetized;
        if (c.candidate) expected.push_back(&gummy);
    }
    // Asked without stepping a frame, so the distances and the magnetized mark are still just as
    // set. Both ends of the range count as inside: 4.5 and 9 pass, 4.4 and 9.1 do not.
    const auto& candidates = cat->GetAvailableGummiesForChanging();
    EXPECT_EQ(candidates, expected) << "nearest first";
}

TEST_F(PetTest, TheCatWaitsWhileTheMagnetOrFrenzyIsOnThenTurnsTheNearestSweetIntoAFish) {
    StartRun();
    driver->speed = 0;
    auto* cat = dynamic_cast<PetBlackCat*>(heroine->petControl);
    ASSERT_NE(cat, nullptr);
    TempData::magnetActive = true;
    TempData::magnetTimeLeft = 1000;
    // Activation is refused while the magnet is on, but the charge stays at its full 8 seconds.
    // The cat therefore tries again and can act as soon as nothing blocks it, without charging
    // anew.
    cat->ActivatePetAbility();
    EXPECT_FALSE(cat->abilityIsActive());
    EXPECT_FLOAT_EQ(cat->chargeTime(), 8);
    Step(3);
    EXPECT_FALSE(cat->abilityIsActive());
    TempData::magnetActive = false;
    heroine->OnActivateAbility();  // Frenzy
    Step(3);
    EXPECT_FALSE(cat->abilityIsActive());
    heroine->DeactivateAbility();

    Gummy& near = SpawnAhead(*cat, GummyType::GummyBear, 5, 0.6f);
    // At 8 units this one is a candidate as well, so it staying a sweet shows that the cat picks
    // the nearer and stops at one.
    Gummy& far = SpawnAhead(*cat, GummyType::GummyBear, 8, 0.6f);
    Step();
    EXPECT_TRUE(cat->abilityIsActive()) << "the first frame after both are off";
    ASSERT_TRUE(StepUntil([&] { return near.isFish; }, 240));
    EXPECT_FALSE(far.isFish) << "one sweet per activation";
    EXPECT_TRUE(cat->followPlayer);
}

TEST_F(PetTest, PausingDuringAVolleyBurstsTheMissilesIntoGummyBears) {
    StartRun(EnvironmentType::City);
    driver->speed = 0;
    auto* robot = dynamic_cast<PetDummy*>(heroine->petControl);
    ASSERT_NE(robot, nullptr);
    ASSERT_TRUE(StepUntil([robot] { return !robot->spawnedMissiles.empty(); }, 240)) << "the volley starts with the run";
    EXPECT_NEAR(robot->transform().position().y, 1.5f, 0.01f) << "risen for the volley";
    size_t bears = LiveBears();
    // A copy, because the pause empties the robot's own list and the missiles have to be looked at
    // afterwards.
    std::vector<DummyMissile*> flying = robot->spawnedMissiles;
    TempData::CurrentPlayerState = PlayerState::Paused;
    // The driver sees the paused state on this frame and passes the pause on to the player
    // controller, which reaches the robot.
    Step();
    EXPECT_TRUE(robot->spawnedMissiles.empty());
    EXPECT_FALSE(robot->missileRoutine);
    for (DummyMissile* missile : flying) {
        EXPECT_TRUE(missile->isDestroyed);
        EXPECT_FALSE(missile->gameObject().activeSelf());
    }
    // Two to four bears for each missile in flight: three missiles, for example, would leave
    // between 6 and 12 new ones.
    EXPECT_GE(LiveBears(), bears + 2 * flying.size());
    EXPECT_LE(LiveBears(), bears + 4 * flying.size());

    // Resumed with the ability still on, a new volley starts.
    TempData::CurrentPlayerState = PlayerState::Alive;
    ASSERT_TRUE(StepUntil([robot] { return !robot->spawnedMissiles.empty(); }, 240));
}

TEST_F(PetTest, AMissileBurstsIntoTwoToFourBearsForTheNextTileOrNoneWithoutOne) {
    StartRun(EnvironmentType::City);
    driver->speed = 0;
    auto* robot = dynamic_cast<PetDummy*>(heroine->petControl);
    ASSERT_NE(robot, nullptr);
    TileData data;
    data.Name = "Here";
    Tile current({0, 0}, data, nullptr);
    // The tile lives on this test's stack, and TempData only points to it.
    TempData::playerCurrentTile = &current;

    // The heroine's tile is the last one: the bears stay with the sweets controller.
    DummyMissile* missile = robot->GrabMissile();
    ASSERT_NE(missile, nullptr);
    size_t bears = LiveBears();
    missile->DestroyMissile();
    EXPECT_GE(LiveBears(), bears + 2);
    EXPECT_LE(LiveBears(), bears + 4);

    Tile next({9.99f, 0}, data, &current);
    // With a next tile linked, the bears are handed to it. The missile before had none to hand
    // them to.
    current.NextTile = &next;
    for (int i = 0; i < 20; ++i) {
        DummyMissile* m = robot->GrabMissile();
        m->DestroyMissile();
        // Giving each missile back lets the pool serve it again, so twenty bursts do not need
        // twenty missiles.
        robot->ReturnMissile(m);
    }
    // Twenty bursts of two to four make 40 to 80. Exactly 40 would need twenty bursts of two in a
    // row, which at one in three each practically does not happen.
    EXPECT_GE(next.TileGummies.size(), 40u);
    EXPECT_LE(next.TileGummies.size(), 80u);
    EXPECT_GT(next.TileGummies.size(), 40u) << "a third bear comes two times in three";
    for (engine::GameObject* bear : next.TileGummies) EXPECT_GE(bear->transform().position().y, -1.1f);
    // Both links are cut before the two tiles go out of scope, or the scene's teardown could
    // follow pointers to tiles that no longer exist.
    current.NextTile = nullptr;
    TempData::playerCurrentTile = nullptr;
}

TEST_F(PetTest, AMissileHittingASlideObstacleOnAChildColliderHidesTheWholeObstacle) {
    StartRun(EnvironmentType::City);
    auto* robot = dynamic_cast<PetDummy*>(heroine->petControl);
    ASSERT_NE(robot, nullptr);
    auto& destroyed = TrackMission(MissionType::DestroyObstacles);
    auto& obstacle = engine::SceneManager::Instance().ActiveScene()->CreateObject("Obstacle/Park/Slide");
    auto& child = engine::SceneManager::Instance().ActiveScene()->CreateObject("Obstacle/Park/Slide/Collider");
    child.transform().SetParent(&obstacle.transform(), false);
    // The tag is on the child alone, as the collider is. The missile has to recognise the obstacle
    // by the child and then hide the parent.
    child.SetTag("Slide");
    auto& collider = child.AddComponent<engine::BoxCollider>(engine::Vec2{1, 1});
    DummyMissile* missile = robot->GrabMissile();
    missile->OnTriggerEnter(collider);
    EXPECT_TRUE(missile->isDestroyed);
    EXPECT_FALSE(obstacle.activeSelf());
    // The obstacle counts for the mission once, for the whole of it and not for its parts.
    EXPECT_EQ(destroyed.progress, 1);

    // Sweets and the heroine do not stop a missile.
    DummyMissile* second = robot->GrabMissile();
    Gummy* bear = GummyController::Instance()->SpawnGummy(GummyType::GummyBear);
    second->OnTriggerEnter(*bear->gameObject().GetComponent<engine::Collider>());
    second->OnTriggerEnter(*heroine->mainCollider);
    EXPECT_FALSE(second->isDestroyed);
}

TEST_F(PetTest, TheRobotRunsBesideHerFromTheStart) {
    StartRun(EnvironmentType::City);
    driver->speed = 0;
    auto* robot = dynamic_cast<PetDummy*>(heroine->petControl);
    ASSERT_NE(robot, nullptr);
    ASSERT_TRUE(robot->abilityIsActive()) << "its first volley runs";
    // The follow offset is checked while the volley is still on, which shows that firing does not
    // send the robot to another place beside her.
    EXPECT_EQ(robot->followOffset(), Pet::followMainOffset);
    Step(120);
    EXPECT_NEAR(robot->transform().position().x - heroine->transform().position().x, Pet::followMainOffset.x, 0.05f);
}

TEST_F(PetTest, TheRobotsMissileIntervalFollowsItsLevelAsItsTextSays) {
    struct Case {
        int level;
        float seconds;
    };
    // From level 1 to 7 the interval is 20 less the level, so level 4 gives 16. Levels outside
    // that range, here 0 and 8, get the 19 of level 1.
    for (Case c : {Case{1, 19}, Case{2, 18}, Case{4, 16}, Case{7, 13}, Case{0, 19}, Case{8, 19}}) {
        EXPECT_FLOAT_EQ(PetDummy::MissileIntervalForLevel(c.level), c.seconds) << c.level;
    }
    // Set before the run, so that its first charge already uses the shorter interval.
    CharacterData::Instance->dummy.SetLevel(7);
    EXPECT_NE(CharacterData::Instance->dummy.FormattedAbilityDescription().find("every 13 sec"), std::string::npos)
        << CharacterData::Instance->dummy.FormattedAbilityDescription();
    StartRun(EnvironmentType::City);
    driver->speed = 0;
    Pet* robot = heroine->petControl;
    // This wait and the next together allow 15 seconds, which leaves room for the 13 of level 7
    // but not for the 19 of level 1.
    ASSERT_TRUE(StepUntil([robot] { return !robot->abilityIsActive(); }, 6 * 120));
    // The next volley after 13 s of charge, not 19.
    ASSERT_TRUE(StepUntil([robot] { return robot->abilityIsActive(); }, 9 * 120));
}

TEST_F(PetTest, ThePetChargesOnlyOutsideBonusTime) {
    StartRun();
    driver->speed = 0;
    Pet* pet = heroine->petControl;
    float before = pet->chargeTime();
    Step(60);
    // Sixty frames are half a second, and the charge counts up in seconds. In bonus time it has to
    // stand exactly still, so the later check allows no such margin.
    EXPECT_NEAR(pet->chargeTime() - before, 0.5f, 0.02f);
    TempData::bonusTimeActive = true;
    before = pet->chargeTime();
    Step(60);
    EXPECT_FLOAT_EQ(pet->chargeTime(), before);
}

// The same seed gives the same run frame for frame: the robot's volleys (random
// end points, random bursts) leave the same bears in the same places.
TEST_F(PetTest, TheSameSeedGivesTheSameVolleys) {
    auto run = [this](uint64_t seed) {
        auto& scenes = engine::SceneManager::Instance();
        // The scene is loaded anew for each run, so no bears or charge remain from the one before.
        // The controller and driver belong to the old scene and have to be fetched again.
        scenes.LoadScene(gameplay_test::kSceneIndex);
        scenes.ApplyPendingLoad();
        Step();
        controller = PlayerController::Instance();
        driver = scenes.ActiveScene()->FindObjectOfType<gameplay_test::RunDriver>();
        // Seeded after the load and just before the run, so that numbers drawn while the scene was
        // set up cannot shift the sequence.
        engine::Random::Shared().Seed(seed);
        StartRun(EnvironmentType::City);
        Step(6 * 120);
        std::ostringstream state;
        state << TempData::playerCurrentPosition.x << ' ' << TempData::playerCurrentPosition.y;
        // The bears are written in list order, so the text also differs if the same bears were
        // spawned in another order. The stream prints six significant digits; smaller differences
        // do not show.
        for (Gummy* bear : GummyController::Instance()->activeGummies[0].gummies) {
            engine::Vec3 p = bear->transform().position();
            state << ' ' << p.x << ',' << p.y;
        }
        return state.str();
    };
    std::string first = run(7);
    // Her position alone is shorter than this. Without the check, two runs with no bears at all
    // would also count as the same.
    EXPECT_GT(first.size(), 40u) << "the volley burst into bears";
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

}  // namespace
