/*
 * Waits for the level data, then sets the run choice and the character and pet levels, and
 * restarts the game last so that the new run begins with all of them in place.
 */
#include "game/demo/run_starter.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/run_choice.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile_loader.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/objectives_manager.hpp"

void RunStarter::ChooseRun(GameMode mode, EnvironmentType environment, int stageIndex) {
    RunChoice::ChooseRun(mode, environment, stageIndex);
}

void RunStarter::Start() { StartRoutine(IStartWhenLevelsAreLoaded()); }

engine::Routine RunStarter::IStartWhenLevelsAreLoaded() {
    // The level files load over the first frames of the scene.
    co_await engine::WaitUntil{[] {
        // A missing loader or a failed tile load also ends the wait, so the routine goes on
        // instead of waiting for segments that may not come.
        if (!TileLoader::Instance || !SegmentLoader::Instance) return true;
        if (TileLoader::Instance->loadingProgress == TileLoadingProgress::Error) return true;
        return !SegmentLoader::Instance->Segments.empty();
    }};
    auto* game = GameController::Instance();
    if (!game) {
        engine::Log::Error("RunStarter:: There is no run controller in this scene");
        co_return;
    }
    // The stage index counts from 0, so stage 1 is passed as 0.
    ChooseRun(mode, environment, stageNumber - 1);
    // Each level is capped by its own maximum: level 30 with maxima of 20 and 40 gives 20 and 30.
    // A level of 0 leaves both as they are.
    if (auto* data = CharacterData::Instance; data && level > 0) {
        auto& character = data->GetCharacterFromEnvironment(environment);
        auto& pet = data->GetPetFromEnvironment(environment);
        character.SetLevel(std::min(level, character.maxLevel));
        pet.SetLevel(std::min(level, pet.maxLevel));
    }
    engine::Log::Info("RunStarter:: " + EnumName(mode) + " run in " + EnumName(environment) +
                      (mode == GameMode::Stages ? " stage " + std::to_string(stageNumber) : std::string()));
    game->RestartGame();
}
