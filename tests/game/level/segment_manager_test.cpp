/*
 * Checks which segment's tiles land in the tile queue, and when. A test puts segments into the
 * loader's lists, sets the mode, stage number, bonus flag or tutorial flag that steers the choice,
 * and then calls either RefillQueue on the controller or one of SegmentManager's sources directly.
 * The result is read from TempData::tileSpawnList, whose front is the next tile. That queue is
 * static and refills append to it, so tests clear it wherever they need to see one refill alone.
 */
#include "game/level/segment_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "level_stream_fixture.hpp"

namespace {

using level_test::MakeSegment;

// Adds nothing to the fixture, but gives the suite its name and the rows below a type whose
// Segments() they can call.
class SegmentManagerTest : public level_test::LevelStreamTest {};

// "Other" is there to show that the endless source takes the first segment of its list and does
// not move on to the second.
TEST_F(SegmentManagerTest, AnEndlessRunQueuesItsFirstSegmentAgainWheneverTheQueueRunsLow) {
    Segments(SegmentType::Endless).push_back(MakeSegment("E", 5));
    Segments(SegmentType::Endless).push_back(MakeSegment("Other", 5));
    controller->RefillQueue(true);
    ASSERT_EQ(TempData::tileSpawnList.size(), 5u);
    EXPECT_EQ(TempData::tileSpawnList[0].Name, "E_0");
    // MakeSegment leaves SegmentName unset on its tiles, so the name found here was put on while
    // queueing.
    EXPECT_EQ(TempData::tileSpawnList[4].SegmentName, "E");

    TempData::tileSpawnList.erase(TempData::tileSpawnList.begin());  // 4 left: enough
    controller->RefillQueue(true);
    EXPECT_EQ(TempData::tileSpawnList.size(), 4u);
    TempData::tileSpawnList.erase(TempData::tileSpawnList.begin());  // 3 left: the five again
    controller->RefillQueue(true);
    // The queue is now E_2, E_3, E_4 followed by E_0 to E_4: 3 + 5 = 8, with the new run starting
    // at index 3.
    ASSERT_EQ(TempData::tileSpawnList.size(), 8u);
    EXPECT_EQ(TempData::tileSpawnList[3].Name, "E_0");
    EXPECT_EQ(TempData::tileSpawnList[7].Name, "E_4");
}

TEST_F(SegmentManagerTest, TheLaterOfTwoStageSegmentsWithTheSameNumberIsPlayed) {
    TempData::CurrentGameMode = GameMode::Stages;
    TempData::currentStageNumber = 2;
    Segments(SegmentType::Stages).push_back(MakeSegment("Stage2a", 3, 2));
    Segments(SegmentType::Stages).push_back(MakeSegment("Stage3", 3, 3));
    Segments(SegmentType::Stages).push_back(MakeSegment("Stage2b", 3, 2));
    // The return value is the number of tiles queued, not of segments; 0 means nothing was added.
    EXPECT_EQ(SegmentManager::AddStageSegment(), 3);
    EXPECT_EQ(SegmentManager::stageSegment.Name, "Stage2b");
    EXPECT_EQ(TempData::tileSpawnList[0].Name, "Stage2b_0");

    // Three tiles left count as low, as in the endless run, so the same three are added: 3 + 3 =
    // 6.
    controller->RefillQueue(true);
    EXPECT_EQ(TempData::tileSpawnList.size(), 6u) << "queued again when it runs low";

    TempData::tileSpawnList.clear();
    TempData::currentStageNumber = 7;
    // Capturing starts here, so the count covers only the failed lookup for stage 7.
    engine::LogCapture log;
    EXPECT_EQ(SegmentManager::AddStageSegment(), 0);
    EXPECT_EQ(log.Count("SegmentManager:: AddSegment: _segment == null!"), 1);
    EXPECT_TRUE(TempData::tileSpawnList.empty());
}

TEST_F(SegmentManagerTest, ABonusSegmentIsChosenAtRandomAmongAll) {
    for (auto name : {"B0", "B1", "B2"}) Segments(SegmentType::BonusTime).push_back(MakeSegment(name, 1));
    std::set<std::string> seen;
    // With even draws, the chance that 60 of them miss one of the three names is below one in a
    // billion. Clearing the queue each time makes index 0 the tile just drawn.
    for (int i = 0; i < 60; ++i) {
        TempData::tileSpawnList.clear();
        ASSERT_EQ(SegmentManager::AddBonusTimeSegment(), 1);
        seen.insert(TempData::tileSpawnList[0].SegmentName);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"B0", "B1", "B2"}));
}

// A source that has nothing to give must end the refill for the frame, with its line.
struct EmptySourceRow {
    const char* label;
    std::function<void(SegmentManagerTest&)> arrange;
    // Null where no log line is checked: a segment without tiles is found, but adds nothing.
    const char* line;
};

TEST_F(SegmentManagerTest, ASourceWithNothingToQueueEndsTheRefillForTheFrame) {
    const EmptySourceRow rows[] = {
        {"no endless segment", [](SegmentManagerTest&) {}, "SegmentManager:: AddSegment: _segment == null!"},
        {"an endless segment without tiles",
         [](SegmentManagerTest& t) { t.Segments(SegmentType::Endless).push_back(MakeSegment("Empty", 0)); }, nullptr},
        {"no stage segment", [](SegmentManagerTest&) { TempData::CurrentGameMode = GameMode::Stages; },
         "SegmentManager:: AddSegment: _segment == null!"},
        {"bonus time without bonus segments", [](SegmentManagerTest&) { TempData::bonusTimeActive = true; },
         "SegmentManager:: AddSegment: _segment == null!"},
        {"no mode", [](SegmentManagerTest&) { TempData::CurrentGameMode = GameMode::None; },
         "Game Mode or Segment incorrectly set up"},
        {"the editor mode", [](SegmentManagerTest&) { TempData::CurrentGameMode = GameMode::Editor; },
         "Game Mode or Segment incorrectly set up"},
    };
    // Everything a row may change is put back first, so that arrange makes the one difference
    // under test and no row depends on the one before.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TempData::tileSpawnList.clear();
        TempData::CurrentGameMode = GameMode::Endless;
        TempData::bonusTimeActive = false;
        for (auto& list : loader->Segments[0].types) list.segmentData.clear();
        row.arrange(*this);
        // Several rows expect the same text once each, so the memory of repeated lines must not
        // carry over from row to row.
        engine::RepeatedLine::ForgetAll();  // each row is a situation of its own
        engine::LogCapture log;
        controller->RefillQueue(true);  // returns: the loop does not spin
        EXPECT_TRUE(TempData::tileSpawnList.empty());
        if (row.line) {
            EXPECT_EQ(log.Count(row.line), 1);
        }
    }
}

TEST_F(SegmentManagerTest, WithTheTutorialUnfinishedOnlyTheTutorialSceneQueuesTheTutorialSegment) {
    SaveData::HasCompletedInitialTutorial.Set(false);
    Segments(SegmentType::Endless).push_back(MakeSegment("E", 5));
    Segments(SegmentType::TutorialOne).push_back(MakeSegment("Tutorial", 5));
    controller->RefillQueue(true);
    ASSERT_FALSE(TempData::tileSpawnList.empty()) << "outside the tutorial scene the mode's segment is played";
    EXPECT_EQ(TempData::tileSpawnList[0].SegmentName, "E");

    // Now the same in a scene named like the tutorial's (loading it replaces the objects).
    auto segments = loader->Segments;
    // The segments were copied just above because the fixture's loader goes with the old scene.
    // After the load, loader and controller must not be used.
    auto& scenes = engine::SceneManager::Instance();
    // The scene is built empty, so the test adds its own loader and controller below.
    scenes.Register(1, "TutorialScene", [](engine::Scene&) {});
    ASSERT_TRUE(scenes.LoadScene("TutorialScene"));
    // LoadScene only asks for the change; the new scene is active after this call, and objects
    // created earlier would land in the old one.
    scenes.ApplyPendingLoad();
    ASSERT_EQ(scenes.ActiveScene()->name(), "TutorialScene");
    auto& tutorialLoader = engine::GameObject::Create("SegmentLoader").AddComponent<SegmentLoader>();
    tutorialLoader.Segments = segments;
    auto& tutorialTiles = engine::GameObject::Create("TileController").AddComponent<TileController>();
    // As the game's scenes hand it in.
    tutorialTiles.tutorialFinished = [] { return SaveData::HasCompletedInitialTutorial.Get(); };
    // The queue belongs to TempData, not to the scene, so E's tiles from the first half must be
    // removed by hand.
    TempData::tileSpawnList.clear();
    tutorialTiles.RefillQueue(true);
    ASSERT_FALSE(TempData::tileSpawnList.empty());
    EXPECT_EQ(TempData::tileSpawnList[0].SegmentName, "Tutorial");

    // The controller's callback reads the flag when it is called, so the change takes effect
    // without a new controller.
    SaveData::HasCompletedInitialTutorial.Set(true);
    TempData::tileSpawnList.clear();
    tutorialTiles.RefillQueue(true);
    ASSERT_FALSE(TempData::tileSpawnList.empty());
    EXPECT_EQ(TempData::tileSpawnList[0].SegmentName, "E") << "a finished tutorial plays the mode";
}

// The log counts segments while the return value counts tiles: the one bonus segment shows as 1 at
// iteration 2, and its two tiles give 2. The empty lists before it are logged with 0 and passed
// over.
TEST_F(SegmentManagerTest, TheEditorSourceCountsEveryRoleAndTakesTheFirstNonEmptyList) {
    Segments(SegmentType::BonusTime).push_back(MakeSegment("Bonus", 2));
    engine::LogCapture log;
    EXPECT_EQ(SegmentManager::AddEditorSegment(), 2);
    EXPECT_TRUE(log.Contains("Iteration: 0 SegDataCount: 0"));
    EXPECT_TRUE(log.Contains("Iteration: 2 SegDataCount: 1"));
    EXPECT_EQ(TempData::tileSpawnList[0].SegmentName, "Bonus");
}

}  // namespace
