/*
 * Builds the game's scenes in code. RegisterAll sets the sprite densities and gives the scene
 * manager one builder function per scene; a builder creates named objects in the Scene it receives
 * and attaches components to them. The main scene's builder makes the camera, audio, pooling and
 * run data first, then controllers, menus and templates, and last the GameController, which gets
 * plain pointers to what was made before. Order therefore matters there, since a helper can only
 * be given components that already exist.
 */
#include "game/core/game_scenes.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/core/preloader.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile_loader.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "engine/physics/physics.hpp"
#include "game/gameplay/gameplay_scene.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/letter_controller.hpp"
#include "game/gameplay/player_keyboard_controls.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/powerup_controller.hpp"
#include "game/level/decal_templates.hpp"
#include "game/level/environment_controller.hpp"
#include "game/level/ground_templates.hpp"
#include "game/level/obstacle_templates.hpp"
#include "game/level/tile_controller.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/services/game_audio_player.hpp"
#include "game/services/kw_pooling_manager.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menus_scene.hpp"
#include "game/ui/progress_screens.hpp"
#include "game/ui/menu_hud.hpp"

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
    MenusScene::BuildLoadingMenus(scene);
}

void BuildTutorialScene(Scene& scene) {
    scene.CreateObject("Main Camera");
    CreateSceneAudio(scene, GameAudioPlayer::kTutorialSceneMusic);
}

// The catalogue, the objectives and the level-file loaders: scene data that
// every scene with runs holds.
void AddRunData(Scene& scene) {
    scene.CreateObject("CharacterData").AddComponent<CharacterData>();
    scene.CreateObject("LevelObjectiveData").AddComponent<LevelObjectiveData>();
    scene.CreateObject("ObjectivesManager").AddComponent<ObjectivesManager>();
    scene.CreateObject("TileLoader").AddComponent<TileLoader>();
    scene.CreateObject("SegmentLoader").AddComponent<SegmentLoader>();
}

// A white sheet in front of the camera that fades in and out at a level's end.
GameObject& BuildLightOverlay(Scene& scene, GameObject& camera) {
    auto& overlay = scene.CreateObject("LightOverlay");
    overlay.transform().SetParent(&camera.transform(), false);
    // The offset is relative to the camera, the sheet's parent: with the camera at z -5, a local z
    // of 5 puts the sheet at world z 0, and it follows the camera as that moves.
    overlay.transform().SetLocalPosition({0, 0, 5});
    auto& sheet = overlay.AddComponent<engine::SpriteRenderer>(engine::Sprite("fade_white"));
    sheet.size = {60, 30};
    sheet.sortingOrder = 10000;
    sheet.color = {1, 1, 1, 0};
    auto& animator = overlay.AddComponent<engine::Animator>();
    // Keys are pairs of time and alpha: clear at 0, opaque at 0.5. FadeOut mirrors this and starts
    // opaque, so it continues smoothly only from a finished FadeIn.
    animator.AddClip({.name = "FadeIn", .loop = false, .alphaKeys = {{0, 0}, {0.5f, 1}}});
    animator.AddClip({.name = "FadeOut", .loop = false, .alphaKeys = {{0, 1}, {0.5f, 0}}});
    // Starts inactive; BuildMainScene hands the returned object to GameController as lightOverlay.
    overlay.SetActive(false);
    return overlay;
}

void BuildMainScene(Scene& scene) {
    auto& camera = scene.CreateObject("Main Camera");
    camera.transform().SetLocalPosition({2.5f, 0.5f, -5.0f});
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();

    CreateSceneAudio(scene, GameAudioPlayer::kMainSceneMusic);

    auto& pooling = scene.CreateObject("KWPoolingManager");
    pooling.AddComponent<KWPoolingManager>();

    AddRunData(scene);
    auto& overlay = BuildLightOverlay(scene, camera);

    // Only the object is made here; its GameController is attached at the end of this function,
    // once everything it points to exists.
    auto& controllers = scene.CreateObject("GameController");
    auto& environment = scene.CreateObject("EnvironmentController").AddComponent<EnvironmentController>();
    environment.BuildLayers(0.5f, 1.0f);
    scene.CreateObject("GroundTemplates").AddComponent<GroundTemplates>();
    scene.CreateObject("DecalTemplates").AddComponent<DecalTemplates>();
    scene.CreateObject("ObstacleTemplates").AddComponent<ObstacleTemplates>();
    // The menu, progress and HUD builders below all take this manager by reference, so it has to
    // come before them.
    auto& menus = scene.CreateObject("IMenuManager").AddComponent<IMenuManager>();
    MenusScene::BuildMenus(scene, menus);
    BuildProgressScreens(scene, menus);
    auto& player = scene.CreateObject("PlayerController").AddComponent<PlayerController>();
    auto& tiles = scene.CreateObject("TileController").AddComponent<TileController>();
    auto& powerups = scene.CreateObject("PowerupController").AddComponent<PowerupController>();
    auto& gummies = scene.CreateObject("GummyController").AddComponent<GummyController>();
    auto& letters = scene.CreateObject("LetterController").AddComponent<LetterController>();
    scene.CreateObject("PlayerKeyboardControls").AddComponent<PlayerKeyboardControls>();
    // AddRunData has already added both components above, so these two lines create another object
    // only where the static Instance is still unset by now.
    if (!CharacterData::Instance) scene.CreateObject("CharacterData").AddComponent<CharacterData>();
    if (!ObjectivesManager::Instance) scene.CreateObject("ObjectivesManager").AddComponent<ObjectivesManager>();
    // Takes the addresses of the player, gummy, powerup and letter controllers, so those four must
    // be created above this call.
    GameplayScene::BuildTemplates(scene, {&player, &gummies, &powerups, &letters});
    tiles.contentSources = GameplayScene::ContentSources();
    HudScreens::Build(scene, menus);

    auto& game = controllers.AddComponent<GameController>();
    game.environmentControl = &environment;
    game.menuManager = &menus;
    game.playerControl = &player;
    game.tileControl = &tiles;
    game.powerupControl = &powerups;
    game.gummyControl = &gummies;
    game.lightOverlay = &overlay;
    game.cameraTrans = &camera.transform();
    // Cast to int, the type in which IRunController::GroundMask hands out the layers of the
    // heroine's ground check.
    game.groundMask = static_cast<int>(engine::Physics::LayerMask({8}));
}

void BuildLevelEditorScene(Scene& scene) { scene.CreateObject("Editor Camera"); }

}  // namespace

void RegisterAll() {
    // The art is drawn at 256 SVG pixels per world unit, the wide backdrops at 128.
    auto& sprites = engine::SpriteCache::Shared();
    sprites.SetPixelsPerUnit("", 256);
    // A lower density makes the same image larger in the world: 2560 pixels span 20 units at 128,
    // but only 10 at 256.
    sprites.SetPixelsPerUnit("background_", 128);
    sprites.SetPixelsPerUnit("foreground_", 128);

    auto& scenes = engine::SceneManager::Instance();
    scenes.Register(LoadingScene, "LoadingScene", BuildLoadingScene);
    scenes.Register(TutorialScene, "TutorialScene", BuildTutorialScene);
    scenes.Register(MainScene, "MainScene", BuildMainScene);
    // The registered name is "LevelEditor", without the "Scene" ending that the other three names
    // carry, so a lookup by name has to use that exact text.
    scenes.Register(LevelEditorScene, "LevelEditor", BuildLevelEditorScene);
}

}  // namespace GameScenes
