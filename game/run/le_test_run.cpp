/*
 * Carries an editor test run from start to finish. The routine waits for the level files, takes
 * mode, environment and stage from the first tested segment, starts the run, waits for the
 * heroine's death and then loads the editor scene. Escape takes the same way back at any time
 * through Update.
 */
#include "game/run/le_test_run.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/run/run_choice.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile_loader.hpp"

void LETestRunReturn::Start() { StartRoutine(IRun()); }

engine::Routine LETestRunReturn::IRun() {
    co_await engine::WaitUntil{[] {
        // A missing loader or a tile error also ends the wait, so the check below can send the
        // designer back instead of waiting for segments that will not come.
        if (!TileLoader::Instance || !SegmentLoader::Instance) return true;
        if (TileLoader::Instance->loadingProgress == TileLoadingProgress::Error) return true;
        return !SegmentLoader::Instance->Segments.empty();
    }};
    auto* game = GameController::Instance();
    const auto& tested = SegmentLoader::Instance ? SegmentLoader::Instance->testSegments : std::vector<SegmentFileEntry>{};
    if (!game || tested.empty()) {
        engine::Log::Error("LETestRunReturn:: nothing to test; back to the editor");
        ReturnToEditor();
        co_return;
    }
    const SegmentFileEntry& first = tested.front();
    mode = first.type == SegmentType::Stages ? GameMode::Stages : GameMode::Endless;
    environment = first.environment;
    // Kept counting from 1, while ChooseRun takes an index: a StageNumber of 2 gives 3 here and 2
    // again in the call.
    stageNumber = first.data.StageNumber + 1;
    RunChoice::ChooseRun(mode, environment, stageNumber - 1);
    engine::Log::Info("LETestRunReturn:: test run of " + std::to_string(tested.size()) + " segment(s) in " +
                      EnumName(environment));
    // Comes after ChooseRun, so the restart finds the chosen mode and environment in TempData.
    game->RestartGame();
    started_ = true;
    // The run ends (the summary shows), then the editor comes back.
    co_await engine::WaitUntil{[] { return TempData::CurrentPlayerState == PlayerState::Dead; }};
    co_await engine::WaitForSecondsRealtime{returnDelay};
    ReturnToEditor();
}

void LETestRunReturn::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) ReturnToEditor();
}

void LETestRunReturn::ReturnToEditor() {
    TempData::levelEditorTestRun = false;
    engine::SceneManager::Instance().LoadScene(GameScenes::LevelEditorScene);
}
