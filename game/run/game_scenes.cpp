/*
 * Builds the game's scenes in code and registers each with the scene manager under its build
 * index. The tutorial and main scenes share BuildRunWorld, which makes the camera, the level and
 * heroine controllers and the templates, and gathers pointers to them in a RunSceneControls. Each
 * of the two builders then adds its menus, puts its own run controller on the object reserved for
 * it and copies those pointers into it. The loading scene holds a Preloader and its panels, and
 * the editor scene is left to LEScene. ResetProcessState stands apart and clears static state
 * between apps.
 */
#include "game/run/game_scenes.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/preloader.hpp"
#include "game/run/run_framing.hpp"
#include "game/core/temp_data.hpp"
#include "game/editor/le_main.hpp"
#include "game/editor/le_scene.hpp"
#include "game/online/kw_adverts.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/online/kw_consent.hpp"
#include "game/run/le_test_run.hpp"
#include "game/level/level_files_watcher.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile_loader.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/progression/save_data.hpp"
#include "engine/physics/physics.hpp"
#include "game/gameplay/gameplay_scene.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/letter_controller.hpp"
#include "game/gameplay/ghost_runner.hpp"
#include "game/gameplay/player_keyboard_controls.hpp"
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
#include "game/ui/loading_screen.hpp"
#include "game/ui/menus_scene.hpp"
#include "game/ui/progress_screens.hpp"
#include "game/ui/menu_hud.hpp"
#include "game/run/text_warmup.hpp"
#include "game/run/tutorial_game_controller.hpp"
#include "game/tutorial/tutorial_menus.hpp"

namespace GameScenes {
namespace {

using engine::GameObject;
using engine::Scene;

// The layer of ground pieces and platforms, where the heroine's ground check looks.
const uint32_t kGroundMask = engine::Physics::LayerMask({8});

// The panels are assigned after the Preloader component is added. That is early enough even if
// Awake has already started its routine, because the routine waits twice before it goes on and
// touches the panels last.
void BuildLoadingScene(Scene& scene) {
    auto& preloaderObject = scene.CreateObject("Preloader");
    LoadingScreen::Panels panels = LoadingScreen::Build(scene);
    auto& preloader = preloaderObject.AddComponent<Preloader>();
    preloader.loadingPanel = panels.loadingPanel;
    preloader.mainPanel = panels.mainPanel;
    MenusScene::BuildLoadingMenus(scene, {panels.logo, panels.loadingPanel});
}

// The catalogue, the objectives and the level-file loaders: scene data that
// every scene with runs holds.
void AddRunData(Scene& scene) {
    // Only the objects are made here. The level files are not read until
    // RunSceneControls::StartRunScene calls Load on the two loaders through their static Instance
    // pointers.
    scene.CreateObject("CharacterData").AddComponent<CharacterData>();
    scene.CreateObject("LevelObjectiveData").AddComponent<LevelObjectiveData>();
    scene.CreateObject("ObjectivesManager").AddComponent<ObjectivesManager>();
    scene.CreateObject("TileLoader").AddComponent<TileLoader>();
    scene.CreateObject("SegmentLoader").AddComponent<SegmentLoader>();
    scene.CreateObject("LevelFilesWatcher").AddComponent<LevelFilesWatcher>();
}

// A white sheet in front of the camera that fades in and out at a level's end.
GameObject& BuildLightOverlay(Scene& scene, GameObject& camera) {
    auto& overlay = scene.CreateObject("LightOverlay");
    // As a child of the camera the sheet follows it through the run. Five units ahead of a camera
    // at z -5 puts it at world z 0.
    overlay.transform().SetParent(&camera.transform(), false);
    overlay.transform().SetLocalPosition({0, 0, 5});
    auto& sheet = overlay.AddComponent<engine::SpriteRenderer>(engine::Sprite("fade_white"));
    // Large enough for the views RunFraming gives: about 10.7 by 6 units on a 16:9 window and 8.4
    // by 14.9 on a 9:16 one.
    sheet.size = {60, 30};
    // Above the letterbox bars, which sort at 9000, so a fade covers them too.
    sheet.sortingOrder = 10000;
    // Fully transparent at first, so activating the overlay shows nothing until a clip raises the
    // alpha.
    sheet.color = {1, 1, 1, 0};
    auto& animator = overlay.AddComponent<engine::Animator>();
    // Keys are pairs of time and alpha: this one goes from clear to opaque white in half a second.
    animator.AddClip({.name = "FadeIn", .loop = false, .alphaKeys = {{0, 0}, {0.5f, 1}}});
    animator.AddClip({.name = "FadeOut", .loop = false, .alphaKeys = {{0, 1}, {0.5f, 0}}});
    // For reduced flashing: slower, and never a full white screen.
    animator.AddClip({.name = "FadeInSoft", .loop = false, .alphaKeys = {{0, 0}, {1.0f, 0.45f}}});
    // Starts at 0.45, where FadeInSoft stops. A soft fade-in has to be followed by the soft
    // fade-out, since FadeOut would jump to full white first.
    animator.AddClip({.name = "FadeOutSoft", .loop = false, .alphaKeys = {{0, 0.45f}, {1.0f, 0}}});
    overlay.SetActive(false);
    return overlay;
}

// What a scene with runs holds: the camera, the music, the pools, the run data, the
// level's and the heroine's controllers and the gameplay templates.
struct RunWorld {
    // Borrowed pointers: the scene owns the objects, and the builder copies this struct into its
    // run controller.
    RunSceneControls controls;
    GameObject* runController = nullptr;  // the object the scene's run controller goes on
};

// Returns with the run controller's object still bare. The caller adds the component once its
// menus exist, while the object keeps its early place in the scene's order.
RunWorld BuildRunWorld(Scene& scene, const std::string& music, const std::string& runControllerName) {
    RunWorld world;
    RunSceneControls& c = world.controls;
    auto& camera = scene.CreateObject("Main Camera");
    // The same place that the default RunFraming::Frame gives for a heroine at x 0. RunCamera
    // later replaces x and y but keeps this z.
    camera.transform().SetLocalPosition({2.5f, 0.5f, -5.0f});
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    c.cameraTrans = &camera.transform();
    // Goes on the same object as the Camera, because RunCamera::Apply looks the Camera up there to
    // set its orthographic size.
    c.runCamera = &camera.AddComponent<RunCamera>();

    CreateSceneAudio(scene, music);
    scene.CreateObject("KWPoolingManager").AddComponent<KWPoolingManager>();
    AddRunData(scene);
    c.lightOverlay = &BuildLightOverlay(scene, camera);
    // Made before the other controllers, so its frame step runs before theirs.
    world.runController = &scene.CreateObject(runControllerName);

    c.environmentControl = &scene.CreateObject("EnvironmentController").AddComponent<EnvironmentController>();
    c.environmentControl->BuildLayers(0.5f, 1.0f);
    scene.CreateObject("GroundTemplates").AddComponent<GroundTemplates>();
    scene.CreateObject("DecalTemplates").AddComponent<DecalTemplates>();
    scene.CreateObject("ObstacleTemplates").AddComponent<ObstacleTemplates>();
    c.playerControl = &scene.CreateObject("PlayerController").AddComponent<PlayerController>();
    c.playerControl->groundMask = kGroundMask;
    c.tileControl = &scene.CreateObject("TileController").AddComponent<TileController>();
    c.powerupControl = &scene.CreateObject("PowerupController").AddComponent<PowerupController>();
    c.gummyControl = &scene.CreateObject("GummyController").AddComponent<GummyController>();
    auto& letters = scene.CreateObject("LetterController").AddComponent<LetterController>();
    scene.CreateObject("PlayerKeyboardControls").AddComponent<PlayerKeyboardControls>();
    scene.CreateObject("GhostRunner").AddComponent<GhostRunner>();
    // Comes after the controllers because the templates are handed pointers to them. The letter
    // controller is passed only here and has no field in RunSceneControls.
    GameplayScene::BuildTemplates(scene, {c.playerControl, c.gummyControl, c.powerupControl, &letters});
    c.tileControl->contentSources = GameplayScene::ContentSources();
    // A function rather than a copied bool, so the tile controller reads the saved flag at the
    // moment it asks, even if the tutorial was completed after the scene was built.
    c.tileControl->tutorialFinished = [] { return SaveData::HasCompletedInitialTutorial.Get(); };
    // The same constant that PlayerController got above, so the run controller and the heroine
    // agree on what counts as ground.
    c.groundMask = static_cast<int>(kGroundMask);
    return world;
}

void BuildTutorialScene(Scene& scene) {
    RunWorld world = BuildRunWorld(scene, GameAudioPlayer::kTutorialSceneMusic, "TutorialGameController");
    TutorialMenus::Build(scene);
    auto& game = world.runController->AddComponent<TutorialGameController>();
    // Assigns through the base class, so just the shared pointers and the mask are overwritten and
    // the controller's own fields stay as constructed.
    static_cast<RunSceneControls&>(game) = world.controls;
}

// The menu manager comes first because each screen builder takes it, and GameController comes
// after them so that its menuManager points at a filled one.
void BuildMainScene(Scene& scene) {
    RunWorld world = BuildRunWorld(scene, GameAudioPlayer::kMainSceneMusic, "GameController");
    auto& menus = scene.CreateObject("IMenuManager").AddComponent<IMenuManager>();
    MenusScene::BuildMenus(scene, menus);
    BuildProgressScreens(scene, menus);
    HudScreens::Build(scene, menus);
    // Added after the screens are built, since its Start collects font sizes from the labels it
    // finds in the scene.
    menus.gameObject().AddComponent<TextWarmup>();

    auto& game = world.runController->AddComponent<GameController>();
    static_cast<RunSceneControls&>(game) = world.controls;
    game.menuManager = &menus;
    // An editor test run starts itself and goes back to the editor at its end.
    TempData::levelEditorTestRun = TempData::fromLevelEditor;
    // The flag was copied because StartRunScene clears fromLevelEditor when the run scene starts,
    // while levelEditorTestRun has to last until ReturnToEditor. An ordinary load of this scene
    // sets it to false.
    if (TempData::levelEditorTestRun) scene.CreateObject("LETestRunReturn").AddComponent<LETestRunReturn>();
}

void BuildLevelEditorScene(Scene& scene) { LEScene::Build(scene); }

}  // namespace

void RegisterAll() {
    // The art is drawn at 256 SVG pixels per world unit, the wide backdrops at 128.
    auto& sprites = engine::SpriteCache::Shared();
    sprites.SetPixelsPerUnit("", 256);
    // At 128 pixels to a unit, a backdrop 1024 pixels wide spans 8 units, where other art of that
    // width spans 4.
    sprites.SetPixelsPerUnit("background_", 128);
    sprites.SetPixelsPerUnit("foreground_", 128);

    auto& scenes = engine::SceneManager::Instance();
    // The indices are what LoadScene is called with. Preloader passes 1 and 2 as plain numbers, so
    // renumbering the constants means changing it as well.
    scenes.Register(LoadingScene, "LoadingScene", BuildLoadingScene);
    scenes.Register(TutorialScene, "TutorialScene", BuildTutorialScene);
    scenes.Register(MainScene, "MainScene", BuildMainScene);
    scenes.Register(LevelEditorScene, "LevelEditor", BuildLevelEditorScene);
}

// Static members outlive an app within one process, so without this a second app would begin with
// the run records and service state of the first.
void ResetProcessState() {
    TempData::ResetAllForTests();
    TempData::tileSpawnList.clear();
    KWAnalytics::ResetForTests();
    KWAdverts::ResetForTests();
    KWConsent::ResetForTests();
    // The store is fresh by now; the holders must not keep values of the last one.
    SaveData::ResetKWSaveClasses();
    LEMain::ResetForTests();
}

}  // namespace GameScenes
