// The streamed level fills the screen: at every frame of a run the live tiles, with
// their ground built, reach past both edges of what the camera shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/game_constants.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/demo/autoplay.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile.hpp"
#include "game/level/tile_controller.hpp"
#include "test_support.hpp"

namespace {

// The shape of the screen decides how wide the view is, and with it how far the tiles have to
// reach.
struct Screen {
    const char* name;
    engine::Vec2 size;
};
// GoogleTest finds this by the parameter's type and prints the name instead of the raw bytes.
void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name; }

class TileViewCoverageTest : public testing_support::HeadlessTest, public ::testing::WithParamInterface<Screen> {
protected:
    engine::Vec2 ScreenSize() const override { return GetParam().size; }
};

TEST_P(TileViewCoverageTest, TheLiveTilesCoverTheViewAtEveryFrameOfARun) {
    LoadGameScene(GameScenes::MainScene);
    Step();
    // The segments arrive some frames after the scene, and a run started before that would have no
    // tiles to stream.
    ASSERT_TRUE(StepUntil(
        [] {
            return SegmentLoader::Instance &&
                   !SegmentLoader::Instance->SegmentsOf(EnvironmentType::Park, SegmentType::Endless).empty();
        },
        30));
    // Plays the run, so that it lasts long enough for tiles to be removed behind her.
    engine::SceneManager::Instance().ActiveScene()->CreateObject("AutoPlayer").AddComponent<AutoPlayer>();
    TempData::CurrentGameMode = GameMode::Endless;
    TempData::currentEnvironment = EnvironmentType::Park;
    GameController::Instance()->RestartGame();
    Step(2);  // the first tile's ground is built in its second frame

    auto* tiles = TileController::Instance();
    int uncoveredFrames = 0;
    std::string first;
    for (int frame = 0; frame < 40 * 120 && TempData::CurrentPlayerState == PlayerState::Alive; ++frame) {
        Step();
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        engine::Rect view = camera->ViewRect();
        // The bounds start inside out, so a frame without a single built tile counts as uncovered.
        float left = 1e9f, right = -1e9f;
        for (const auto& tile : tiles->activeTiles) {
            // The stage names what is built next, so a tile still at Ground has none yet.
            if (tile->createStage <= Tile::CreationStage::Ground) continue;  // no ground yet
            left = std::min(left, tile->TilePosition.x);
            right = std::max(right, tile->TilePosition.x + GameConstants::TileWidth);
        }
        // Left of the first tile (x < 0) lies the run's start, not a tile.
        bool leftShort = left > std::max(view.x, 0.0f);
        if (leftShort || right < view.x + view.w) {
            // Every uncovered frame is counted, but just the first is described.
            if (uncoveredFrames++ == 0) {
                first = "frame " + std::to_string(frame) + ": tiles " + std::to_string(left) + ".." +
                        std::to_string(right) + ", view " + std::to_string(view.x) + ".." +
                        std::to_string(view.x + view.w);
            }
        }
    }
    // The loop also ends when she dies. Without this check, a run that ended at once would pass
    // with no uncovered frames.
    EXPECT_GT(TempData::tilesPassed, 6) << "the run went far enough to remove tiles";
    EXPECT_EQ(uncoveredFrames, 0) << "first: " << first;
}

// Both screens are 360 high, so the second one, 780 wide against 640, is the harder case. The
// names become part of the test names, which allow no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Screens, TileViewCoverageTest,
                         ::testing::Values(Screen{"Wide16by9", {640, 360}}, Screen{"Phone19by9", {780, 360}}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
