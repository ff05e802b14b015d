/*
 * Holds the start-up steps that the main and tutorial run controllers share: loading the level
 * files, starting the music and placing the camera.
 */
#include "game/run/run_scene_controls.hpp"

#include "engine/core/time.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/level_files_watcher.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile_loader.hpp"
#include "game/run/run_framing.hpp"
#include "game/services/game_audio_player.hpp"

void RunSceneControls::StartRunScene() {
    engine::Time::SetTargetFrameRate(120);
    if (LevelFilesWatcher::Instance) LevelFilesWatcher::Instance->MarkLoaded();
    if (TileLoader::Instance) TileLoader::Instance->Load();
    if (SegmentLoader::Instance) SegmentLoader::Instance->Load();
    // The main scene's builder has already copied this into levelEditorTestRun, so clearing it
    // keeps the next load from counting as a test run.
    TempData::fromLevelEditor = false;
    GameAudioPlayer::PlayBackgroundMusic();
}

void RunSceneControls::PlaceCameraBy(const engine::Transform& target) {
    if (runCamera) {
        runCamera->PlaceBy(target.position().x);
    } else if (cameraTrans) {
        // Without a RunCamera the default frame's fixed offsets are used, whatever the window's
        // shape.
        cameraTrans->SetLocalPosition({target.position().x + 2.5f, 0.5f, -5.0f});
    }
}
