// The main scene streaming a real endless run from the content folder's level files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/environment_controller.hpp"
#include "game/level/level_file_writer.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile_controller.hpp"
#include "game/level/tile_loader.hpp"
#include "game/services/kw_pooling_manager.hpp"
#include "test_support.hpp"

namespace {

class LevelStreamSceneTest : public testing_support::HeadlessTest {
protected:
    float FrameTime() const override { return 1.0f / 30.0f; }

    void LoadMainScene() {
        LoadGameScene(GameScenes::MainScene);
        Step(2);
    }

    // The level files as the scene's loaders read them.
    void LoadLevelFiles() {
        auto& tiles = engine::GameObject::Create("TileLoader").AddComponent<TileLoader>();
        auto& segments = engine::GameObject::Create("SegmentLoader").AddComponent<SegmentLoader>();
        auto tilesText = engine::Files::ReadText(engine::Files::ContentPath(std::string(LevelJson::TilesFileName)));
        auto segmentsText =
            engine::Files::ReadText(engine::Files::ContentPath(std::string(LevelJson::SegmentsFileName)));
        ASSERT_TRUE(tilesText && segmentsText);
        tiles.GenerateData(*tilesText);
        segments.GenerateData(*segmentsText);
        ASSERT_FALSE(segments.SegmentsOf(EnvironmentType::Park, SegmentType::Endless).empty());
    }
};

TEST_F(LevelStreamSceneTest, TheMainCameraDrawsTheParkBackground) {
    LoadMainScene();
    engine::GameObject* cameraObject = engine::GameObject::Find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    ASSERT_NE(cameraObject->GetComponent<engine::Camera>(), nullptr);
    EXPECT_EQ(engine::Camera::Main(), cameraObject->GetComponent<engine::Camera>());
    auto* environment = EnvironmentController::Instance();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->backgroundLayer.sprite1->sprite.name, "background_park");
    EXPECT_GT(environment->backgroundLayer.spriteSizeX, 12.8f) << "wider than the view, so the leapfrog is unseen";

    // The top of the screen is the picture's sky, not the camera's clear colour.
    app->RenderNow();  // scene tests draw only when asked
    engine::Color top = app->renderer().ReadPixel(320, 4);
    engine::Color clear = cameraObject->GetComponent<engine::Camera>()->backgroundColor;
    EXPECT_NE(top, clear);
    EXPECT_GT(top.b, top.r) << "sky blue";
}

TEST_F(LevelStreamSceneTest, AnEndlessRunStreamsTilesAndGivesTheirPiecesBackAsTheHeroineRuns) {
    engine::LogCapture log;
    LoadMainScene();
    LoadLevelFiles();
    // The run controller is held off: these frames run only the level's side of its
    // loop, with the heroine at a steady 3.5 units a second.
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    game->SetEnabled(false);
    TempData::CurrentGameMode = GameMode::Endless;
    TempData::currentEnvironment = EnvironmentType::Park;
    auto* tiles = TileController::Instance();
    auto* environment = EnvironmentController::Instance();
    environment->ResetEnvironment();
    tiles->CreateNewLevel();
    TempData::tileTimer = 0.3f;
    TempData::CurrentPlayerState = PlayerState::Alive;
    ASSERT_EQ(tiles->activeTiles.size(), 3u);
    engine::Transform& camera = engine::GameObject::Find("Main Camera")->transform();
    float backgroundStart = environment->backgroundLayer.sprite1->transform().position().x;

    size_t mostTiles = 0;
    for (int frame = 0; frame < 30 * 30; ++frame) {
        TempData::playerStep = 3.5f / 30.0f;
        TempData::playerStepVec3 = {-TempData::playerStep, 0, 0};
        TempData::tileTimer += TempData::playerStep / 9.99f;
        TempData::playerCurrentPosition.x += TempData::playerStep;
        camera.Translate({TempData::playerStep, 0, 0});
        tiles->OnUpdate();
        environment->OnUpdate();
        Step();
        mostTiles = std::max(mostTiles, tiles->activeTiles.size());
    }
    // 30 s at 3.5 units a second, from three tenths into the first tile.
    EXPECT_EQ(TempData::tilesPassed, static_cast<int>(0.3f + 30 * 3.5f / 9.99f));
    EXPECT_EQ(mostTiles, 3u);
    ASSERT_NE(TempData::playerCurrentTile, nullptr);
    EXPECT_NEAR(TempData::playerCurrentTile->TilePosition.x, TempData::tilesPassed * 9.99f, 1e-2f);
    EXPECT_FALSE(TempData::playerCurrentTile->TileGround.empty()) << "her tile has its ground";
    EXPECT_NE(TempData::playerCurrentTile->Data.SegmentName, "");

    // Pieces are reused, not piled up: no more ground objects than a few tiles hold.
    int groundObjects = 0;
    for (auto& object : engine::SceneManager::Instance().ActiveScene()->objects()) {
        if (object->CompareTag("Ground") && object->activeSelf() && object->transform().parent() &&
            object->transform().parent()->gameObject().GetComponent<KWPoolingManager>() == nullptr) {
            ++groundObjects;
        }
    }
    EXPECT_GT(groundObjects, 0);
    EXPECT_LE(groundObjects, 3 * 8);

    // The background drifted 95 % of the way, and its copies still cover the view.
    float backgroundNow = environment->backgroundLayer.sprite1->transform().position().x;
    float drift = std::abs(backgroundNow - backgroundStart);
    float size = environment->backgroundLayer.spriteSizeX;
    EXPECT_NEAR(std::fmod(drift, 3 * size), std::fmod(0.95f * TempData::playerCurrentPosition.x, 3 * size), 0.05f);

    // The content's tiles and the catalogs agree: every piece found its template and picture.
    EXPECT_EQ(log.Count("no template"), 0);
    EXPECT_EQ(log.Count("Missing sprite"), 0);
    EXPECT_EQ(log.Count("TileSpawnList <= 0"), 0);
    EXPECT_EQ(log.Count("no next tile"), 0);

    if (const char* shot = std::getenv("CRANKY_STREAM_SCREENSHOT")) app->backend().SaveScreenshot(shot);
}

}  // namespace
