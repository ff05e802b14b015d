/*
 * Runs the real main scene without a window and checks how GameController moves, drains and ends a
 * run. The tests set up a run through the controller, step a number of frames, and then compare
 * the shared TempData values that the controller updates. Those values are static, so the order
 * matters: the scene and its level segments load first, then the game mode is set, and only then
 * is the run restarted. How often a run ended is told from the log, by counting
 * "DisplayDeathMenu".
 */
#include "game/run/game_controller.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/game_constants.hpp"
#include "game/run/game_scenes.hpp"
#include "game/run/run_framing.hpp"
#include "game/ui/imenu.hpp"
#include "game/ui/imenu_manager.hpp"
#include "engine/render/camera.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/letter_controller.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile_controller.hpp"
#include "game/level/tile.hpp"
#include "game/level/tile_loader.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "test_support.hpp"

namespace {

class GameControllerTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        LoadGameScene(GameScenes::MainScene);
        // The controller is fetched only after a frame has run on the newly loaded scene.
        Step();
        game = GameController::Instance();
        ASSERT_NE(game, nullptr);
        // The level files load in the first frames; runs need them for ground.
        ASSERT_TRUE(StepUntil(
            [] {
                return SegmentLoader::Instance &&
                       !SegmentLoader::Instance->SegmentsOf(EnvironmentType::Park, SegmentType::Endless).empty();
            },
            30));
    }
    // The mode must be set before the restart, which needs a level to play. The energy is set
    // after it, because RestartGame fills in an energy of its own and would overwrite the value
    // the test asked for.
    void StartRun(float energy = 100) {
        TempData::CurrentGameMode = GameMode::Endless;
        game->RestartGame();
        TempData::currentPlayerEnergy = energy;
    }
    GameController* game = nullptr;
};

// With no run started the state is Dead and the mode None, and ten frames leave the step and the
// tile timer at zero.
TEST_F(GameControllerTest, NothingMovesBeforeTheFirstRun) {
    Step(10);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Dead);
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::None);
    EXPECT_EQ(TempData::playerStep, 0);
    EXPECT_EQ(TempData::tileTimer, 0);
}

TEST_F(GameControllerTest, RestartGameStartsARunThreeTenthsIntoTheFirstTile) {
    // A score is put in first so that the zero below shows the restart clearing it.
    TempData::SetScoreThisRun(500);
    TempData::CurrentGameMode = GameMode::Endless;  // a mode with a level to play
    game->RestartGame();
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    EXPECT_FLOAT_EQ(TempData::tileTimer, 0.3f);
    EXPECT_EQ(TempData::ScoreThisRun(), 0);
    EXPECT_GT(TempData::currentPlayerEnergy, 0);
}

TEST(RunSpeed, FlightBeatsSprintWhichBeatsTheNormalRun) {
    struct Case {
        bool flying, sprint;
        float speed;
    };
    // The last row decides the order: with both flags set the speed is 5.0, the flying speed,
    // although sprinting alone would be faster at 5.5.
    const Case cases[] = {{false, false, 3.5f}, {false, true, 5.5f}, {true, false, 5.0f}, {true, true, 5.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(GameController::CurrentRunSpeed(c.flying, c.sprint), c.speed)
            << "flying " << c.flying << " sprint " << c.sprint;
    }
}

// Overrides the frame time with the parameter, so the same test runs at 60 and at 120 frames a
// second and shows that movement follows time, not the number of frames.
class FrameStepTest : public GameControllerTest, public ::testing::WithParamInterface<int> {
protected:
    float FrameTime() const override { return 1.0f / static_cast<float>(GetParam()); }
};

TEST_P(FrameStepTest, OneFrameMovesTheRunByItsShareOfASecond) {
    StartRun();
    float before = TempData::tileTimer;
    float energyBefore = TempData::currentPlayerEnergy;
    Step();
    float dt = 1.0f / static_cast<float>(GetParam());
    EXPECT_FLOAT_EQ(TempData::deltaTime, dt);
    EXPECT_FLOAT_EQ(TempData::playerStep, 3.5f * dt);
    EXPECT_FLOAT_EQ(TempData::playerStepVec3.x, -3.5f * dt);
    // The timer counts in tiles, so the distance is divided by 9.99. At 60 frames a second the
    // step is 3.5 / 60 = 0.0583, which moves the timer by about 0.0058.
    EXPECT_NEAR(TempData::tileTimer - before, (3.5f * dt) / 9.99f, 1e-6);
    // Energy falls by the length of the frame, one point a second, whatever the running speed.
    EXPECT_NEAR(energyBefore - TempData::currentPlayerEnergy, dt, 1e-5);

    TempData::sprintActive = true;
    Step();
    EXPECT_FLOAT_EQ(TempData::playerStep, 5.5f * dt);
}

INSTANTIATE_TEST_SUITE_P(SixtyAndOneTwenty, FrameStepTest, ::testing::Values(60, 120));

TEST_F(GameControllerTest, EnergyDrainsOnePointASecondAndTheRunEndsAtZeroOnce) {
    engine::LogCapture log;
    // At 120 frames a second 0.5 points last 60 frames. After 59 about 0.008 is left, and the next
    // two frames take it to zero with one to spare for rounding.
    StartRun(0.5f);
    Step(59);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    EXPECT_NEAR(TempData::currentPlayerEnergy, 0.5f - 59 / 120.0f, 1e-4);
    Step(2);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Dead);
    EXPECT_EQ(TempData::currentPlayerEnergy, 0);
    // Her fall is seen first; then the summary comes, once.
    Step(static_cast<int>(GameController::DeathShownSeconds * 120) - 10);
    EXPECT_EQ(log.Count("DisplayDeathMenu"), 0) << "the lost run stays in view a moment";
    // The HUD is checked only if a menu manager and a HUD exist, so a scene without them passes.
    EXPECT_TRUE(IMenuManager::Instance() == nullptr || IMenuManager::Instance()->menuHUD == nullptr ||
                IMenuManager::Instance()->menuHUD->IsPanelShowing())
        << "the HUD is still up over the run";
    Step(20);
    EXPECT_EQ(log.Count("DisplayDeathMenu"), 1) << "the summary is shown once per run";
    Step(240);
    EXPECT_EQ(log.Count("DisplayDeathMenu"), 1);
}

TEST_F(GameControllerTest, BonusTimeHaltsTheDrain) {
    StartRun(1.0f);
    TempData::bonusTimeActive = true;
    // Two seconds would cost 2 points, twice what the run has, so it could not survive them with
    // the drain on.
    Step(240);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, 1.0f);
    TempData::bonusTimeActive = false;
    // One frame more than the 120 that a full point lasts, to allow for rounding.
    Step(121);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Dead);
}

TEST_F(GameControllerTest, ARestartEndsTheLastRunsBonusTimeAndForgetsWhatItSetAside) {
    StartRun();
    auto* letters = LetterController::Instance();
    auto* tiles = TileController::Instance();
    ASSERT_NE(letters, nullptr);
    ASSERT_NE(tiles, nullptr);
    // Bonus time moves the waiting tiles aside into tilesForAfterBonusTime, to be put back when it
    // ends. The restart has to drop both the timer and those tiles, or they would turn up in the
    // new run.
    letters->StartBonusTime();
    Step();
    ASSERT_TRUE(TempData::bonusTimeActive);
    ASSERT_FALSE(tiles->tilesForAfterBonusTime.empty());
    // The name is copied because the restart empties the list it comes from.
    std::string oldTile = tiles->tilesForAfterBonusTime.front().Name;

    StartRun();  // pause, Restart
    EXPECT_FALSE(TempData::bonusTimeActive);
    EXPECT_TRUE(tiles->tilesForAfterBonusTime.empty());
    EXPECT_EQ(letters->RunningBonusTimers(), 0);
    float energy = TempData::currentPlayerEnergy;
    // One second should cost about one point, so asking for more than half a point leaves room for
    // rounding.
    Step(120);
    EXPECT_LT(TempData::currentPlayerEnergy, energy - 0.5f) << "energy drains again";
    // Past the old timer's end the new run's queue is its own.
    TempData::tileSpawnList.clear();
    Step(20 * 120);
    for (const TileData& queued : TempData::tileSpawnList) EXPECT_NE(queued.Name, oldTile);
    EXPECT_FALSE(TempData::bonusTimeActive);
}

TEST_F(GameControllerTest, PausedRunsStandStill) {
    StartRun();
    TempData::CurrentPlayerState = PlayerState::Paused;
    // The values must stay exactly equal, as a paused frame may not add even a tiny amount.
    float timer = TempData::tileTimer, energy = TempData::currentPlayerEnergy;
    Step(100);
    EXPECT_EQ(TempData::tileTimer, timer);
    EXPECT_EQ(TempData::currentPlayerEnergy, energy);
}

TEST_F(GameControllerTest, AnEndTileStartsTheLevelEndSequenceOnce) {
    engine::LogCapture log;
    StartRun();
    TileData end;
    // An end tile is recognised by its name: this one and the plain "End" used further down both
    // start the sequence.
    end.Name = "Park_Stage1_End";
    Tile tile({0, 0}, end, nullptr);
    TempData::playerCurrentTile = &tile;
    Step();
    EXPECT_TRUE(game->isFadingTutorial);
    // The routine's handle is kept because the flag alone would not show a restart: a second
    // sequence would also leave isFadingTutorial true, but with another handle.
    auto first = game->tutorialFadeRoutine;
    EXPECT_TRUE(first);
    Step(5);
    EXPECT_EQ(game->tutorialFadeRoutine, first) << "further frames on the tile start no second sequence";
    // The sequence ends the run itself and shows the summary a second later, once.
    ASSERT_TRUE(StepUntil([&] { return !game->isFadingTutorial; }, 400));
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Dead);
    EXPECT_EQ(log.Count("DisplayDeathMenu"), 1);
    // The end tile is still the current one here, so this also shows that a finished sequence does
    // not start again.
    Step(200);
    EXPECT_EQ(log.Count("DisplayDeathMenu"), 1);
    // The tile is a local variable, so the shared pointer is cleared before the tile goes out of
    // scope.
    TempData::playerCurrentTile = nullptr;
}

TEST_F(GameControllerTest, EnergyRunningOutDuringTheLevelEndSequenceDoesNotEndTheRunTwice) {
    engine::LogCapture log;
    // 0.01 points last 1.2 frames, so the energy runs out just after the end tile has started its
    // sequence. Both would end the run, yet only one summary may appear.
    StartRun(0.01f);
    TileData end;
    end.Name = "End";
    Tile tile({0, 0}, end, nullptr);
    TempData::playerCurrentTile = &tile;
    ASSERT_TRUE(StepUntil([&] { return !game->isFadingTutorial && TempData::CurrentPlayerState == PlayerState::Dead; },
                          400));
    Step(10);
    EXPECT_EQ(log.Count("DisplayDeathMenu"), 1);
    TempData::playerCurrentTile = nullptr;
}

TEST_F(GameControllerTest, AFallDuringTheLevelEndFadeRecordsTheRunOnce) {
    engine::LogCapture log;
    KWAnalytics::ResetForTests();
    // The analytics start afresh, so the events counted below come from this run.
    KWAnalytics::Create(KWRemoteConfigData::Instance());
    StartRun();
    // Set after StartRun, which itself switches the mode to Endless.
    TempData::CurrentGameMode = GameMode::Stages;  // a stage run logs every end
    TileData end;
    end.Name = "End";
    Tile tile({0, 0}, end, nullptr);
    TempData::playerCurrentTile = &tile;
    Step(3);
    ASSERT_TRUE(game->isFadingTutorial);
    // The sequence is still running and ends the run itself later on, so the run is ended twice
    // while only the first end may be recorded.
    game->SetPlayerDead();  // she falls while the light fades in
    ASSERT_TRUE(StepUntil([&] { return !game->isFadingTutorial; }, 400));
    Step(10);
    auto text = engine::Files::ReadText(KWAnalytics::LogPath());
    ASSERT_TRUE(text);
    size_t events = 0;
    // Counts the event by its quoted name. Each search starts one character past the last match,
    // as otherwise the same match would be found forever.
    for (size_t at = text->find("\"LevelCompleted\""); at != std::string::npos;
         at = text->find("\"LevelCompleted\"", at + 1)) {
        ++events;
    }
    EXPECT_EQ(events, 1u) << *text;
    EXPECT_EQ(log.Count("DisplayDeathMenu"), 1);
    TempData::playerCurrentTile = nullptr;
}

TEST_F(GameControllerTest, SetCameraTargetPlacesTheCameraAheadOfTheHeroine) {
    auto& heroine = engine::GameObject::Create("heroine");
    heroine.transform().SetPosition({4, 1, 0});
    game->SetCameraTarget(heroine.transform());
    // Framed for the window: her lead and the band's height come from its shape.
    const RunFraming::Frame frame = RunFraming::For(engine::Camera::ScreenSize());
    // Only x follows the heroine: her 4 plus the lead. The height comes from the frame and not
    // from her y of 1, and the depth is fixed at -5.
    EXPECT_EQ(game->cameraTrans->localPosition(), (engine::Vec3{4 + frame.aheadOfHeroine, frame.cameraY, -5.0f}));
    EXPECT_FLOAT_EQ(engine::Camera::Main()->orthographicSize, frame.orthographicSize);
}

}  // namespace
