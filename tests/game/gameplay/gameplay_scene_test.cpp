/*
 * Runs the real main scene headless and checks that its parts are wired together: character
 * templates, the tiles' content hooks, sweets, power-ups and the camera. The fixture starts from
 * empty settings and gives the level files time to load; the tests then work through the
 * controllers' singletons. The two run tests put the game mode and environment into TempData and
 * then call RestartGame, so the run starts in the mode and place they chose.
 */
#include "game/gameplay/gameplay_scene.hpp"

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/game_scenes.hpp"
#include "game/run/run_framing.hpp"
#include "engine/render/camera.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/powerup.hpp"
#include "game/gameplay/powerup_controller.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/level/tile.hpp"
#include "game/services/kw_pooling_manager.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_nanu.hpp"
#include "game/gameplay/player_super_nanu.hpp"
#include "game/level/tile_controller.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/save_data.hpp"
#include "test_support.hpp"

namespace {

class MainSceneGameplayTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The empty store goes in before the save classes are reset and before the scene loads, so
        // nothing saved by an earlier test reaches this one.
        engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
        SaveData::ResetKWSaveClasses();
        LoadGameScene(GameScenes::MainScene);
        // The level files load in the background.
        Step(30);
    }
};

TEST_F(MainSceneGameplayTest, TheCatalogueCarriesTheHeroineTemplatesAndTheTilesTheSweets) {
    ASSERT_NE(CharacterData::Instance, nullptr);
    engine::GameObject* cranky = CharacterData::Instance->baseNanu.gameplayTemplate.Get();
    engine::GameObject* wonder = CharacterData::Instance->wonderNanu.gameplayTemplate.Get();
    ASSERT_TRUE(cranky && wonder);
    EXPECT_NE(cranky->GetComponent<PlayerNanu>(), nullptr);
    EXPECT_NE(wonder->GetComponent<PlayerSuperNanu>(), nullptr);
    EXPECT_FALSE(cranky->activeInHierarchy()) << "a template never runs";

    auto* tiles = TileController::Instance();
    ASSERT_NE(tiles, nullptr);
    // The three hooks are checked before one is called, so an unwired hook fails here as a plain
    // assertion and not inside the call.
    ASSERT_TRUE(tiles->contentSources.spawnGummy && tiles->contentSources.spawnPowerup &&
                tiles->contentSources.spawnLetter);
    engine::GameObject* sweet = tiles->contentSources.spawnGummy(GummyType::OrangeCheesecake);
    ASSERT_NE(sweet, nullptr);
    EXPECT_EQ(sweet->tag(), "GummyBear");
    // The list is indexed by the value of GummyType, and 2 is the orange cheesecake. A size of
    // exactly one also shows that the scene had placed none of that kind by itself.
    EXPECT_EQ(GummyController::Instance()->activeGummies[2].gummies.size(), 1u);
}

TEST_F(MainSceneGameplayTest, AnEndlessRunPutsCrankyNanuOnTheGroundWithTheCameraFollowing) {
    TempData::CurrentGameMode = GameMode::Endless;
    TempData::currentEnvironment = EnvironmentType::Park;
    GameController::Instance()->RestartGame();
    Player* heroine = PlayerController::Instance()->currentCharacter;
    ASSERT_NE(dynamic_cast<PlayerNanu*>(heroine), nullptr);
    ASSERT_TRUE(StepUntil([heroine] { return heroine->IsOnGround; }, 240)) << "she lands on the first tile";
    Step(240);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    engine::Transform* camera = GameController::Instance()->cameraTrans;
    const RunFraming::Frame frame = RunFraming::For(engine::Camera::ScreenSize());
    // The expected lead depends on the screen size, so it is computed from the same framing rule
    // and not written as a number. After 240 more frames a camera that drifted from her would miss
    // the 0.001 tolerance.
    EXPECT_NEAR(camera->position().x - heroine->transform().position().x, frame.aheadOfHeroine, 1e-3f)
        << "carried by the run step alone";
    size_t live = 0;
    for (auto& holder : GummyController::Instance()->activeGummies) live += holder.gummies.size();
    EXPECT_GT(live, 0u) << "the tiles placed their sweets";
}

TEST_F(MainSceneGameplayTest, TheCoinPowerupTurnsTheObstaclesJustAheadIntoSilverCoins) {
    TempData::CurrentGameMode = GameMode::Endless;
    TempData::currentEnvironment = EnvironmentType::Park;
    GameController::Instance()->RestartGame();
    // Held up and unhurt while she runs to the first obstacles.
    Player* heroine = PlayerController::Instance()->currentCharacter;
    // A kinematic body takes no gravity, so she cannot drop into a gap before the first obstacle
    // comes.
    heroine->playerRigidBody->SetKinematic(true);
    TempData::isInvincible = true;
    TempData::devModeInvisible = true;
    std::vector<engine::GameObject*> ahead;
    // This is the condition StepUntil polls, and it has side effects on purpose. It empties the
    // list so that only the last look counts, and it refills her energy so the long wait does not
    // drain it.
    auto findAhead = [&] {
        ahead.clear();
        TempData::currentPlayerEnergy = 100;
        // Every obstacle of her tile and the next one that stands 0 to 10 units ahead.
        Tile* current = TempData::playerCurrentTile;
        // Ten units can reach past the end of her tile, hence the second one. Without a current
        // tile both entries are null and the loop skips them.
        for (Tile* tile : {current, current ? current->NextTile : nullptr}) {
            if (!tile) continue;
            for (Obstacle& obstacle : tile->TileObstacle) {
                engine::GameObject* object = obstacle.ObstacleObject() ? obstacle.ObstacleObject()->Object : nullptr;
                if (!object || !object->activeSelf()) continue;
                float d = object->transform().position().x - TempData::playerCurrentPosition.x;
                if (d >= 0 && d <= 10) ahead.push_back(object);
            }
        }
        return !ahead.empty();
    };
    ASSERT_TRUE(StepUntil(findAhead, 120 * 60)) << "an obstacle within a minute of running";
    // A reference and not a copy, so the size read after the pickup is the live one.
    auto& coins = GummyController::Instance()->activeGummies[static_cast<size_t>(GummyType::SilverCoin)].gummies;
    size_t before = coins.size();
    Powerup* powerup = PowerupController::Instance()->SpawnPowerup(PowerupType::Coin);
    ASSERT_NE(powerup, nullptr);
    PowerupController::Instance()->CollectPowerup(powerup);
    // No frame is stepped between the pickup and these checks, so the obstacles found above are
    // still the ones in reach, and the change has to happen inside CollectPowerup.
    for (engine::GameObject* object : ahead) EXPECT_FALSE(object->activeSelf());
    EXPECT_GT(coins.size(), before);
}

}  // namespace
