#include "game/core/game_scenes.hpp"

#include "engine/render/camera.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/core/preloader.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/powerup_controller.hpp"
#include "game/level/decal_templates.hpp"
#include "game/level/environment_controller.hpp"
#include "game/level/ground_templates.hpp"
#include "game/level/obstacle_templates.hpp"
#include "game/level/tile_controller.hpp"
#include "game/services/game_audio_player.hpp"
#include "game/services/kw_pooling_manager.hpp"
#include "game/ui/imenu_manager.hpp"

namespace GameScenes {
namespace {

using engine::GameObject;
using engine::Scene;

void BuildLoadingScene(Scene& scene) {
    auto& preloaderObject = scene.CreateObject("Preloader");
    auto& loadingPanel = scene.CreateObject("LoadingPanel");
    auto& mainPanel = scene.CreateObject("MainPanel");
    auto& preloader = preloaderObject.AddComponent<Preloader>();
    preloader.loadingPanel = &loadingPanel;
    preloader.mainPanel = &mainPanel;
}

void BuildTutorialScene(Scene& scene) {
    scene.CreateObject("Main Camera");
    CreateSceneAudio(scene, GameAudioPlayer::kTutorialSceneMusic);
}

void BuildMainScene(Scene& scene) {
    auto& camera = scene.CreateObject("Main Camera");
    camera.transform().SetLocalPosition({2.5f, 0.5f, -5.0f});
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();

    CreateSceneAudio(scene, GameAudioPlayer::kMainSceneMusic);

    auto& pooling = scene.CreateObject("KWPoolingManager");
    pooling.AddComponent<KWPoolingManager>();

    auto& overlay = scene.CreateObject("LightOverlay");
    overlay.SetActive(false);

    auto& controllers = scene.CreateObject("GameController");
    auto& environment = scene.CreateObject("EnvironmentController").AddComponent<EnvironmentController>();
    environment.BuildLayers(0.5f, 1.0f);
    scene.CreateObject("GroundTemplates").AddComponent<GroundTemplates>();
    scene.CreateObject("DecalTemplates").AddComponent<DecalTemplates>();
    scene.CreateObject("ObstacleTemplates").AddComponent<ObstacleTemplates>();
    auto& menus = scene.CreateObject("IMenuManager").AddComponent<IMenuManager>();
    auto& player = scene.CreateObject("PlayerController").AddComponent<PlayerController>();
    auto& tiles = scene.CreateObject("TileController").AddComponent<TileController>();
    auto& powerups = scene.CreateObject("PowerupController").AddComponent<PowerupController>();
    auto& gummies = scene.CreateObject("GummyController").AddComponent<GummyController>();

    auto& game = controllers.AddComponent<GameController>();
    game.environmentControl = &environment;
    game.menuManager = &menus;
    game.playerControl = &player;
    game.tileControl = &tiles;
    game.powerupControl = &powerups;
    game.gummyControl = &gummies;
    game.lightOverlay = &overlay;
    game.cameraTrans = &camera.transform();
}

void BuildLevelEditorScene(Scene& scene) { scene.CreateObject("Editor Camera"); }

}  // namespace

void RegisterAll() {
    auto& scenes = engine::SceneManager::Instance();
    scenes.Register(LoadingScene, "LoadingScene", BuildLoadingScene);
    scenes.Register(TutorialScene, "TutorialScene", BuildTutorialScene);
    scenes.Register(MainScene, "MainScene", BuildMainScene);
    scenes.Register(LevelEditorScene, "LevelEditor", BuildLevelEditorScene);
}

}  // namespace GameScenes
