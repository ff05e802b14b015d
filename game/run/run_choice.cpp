/*
 * Writes a run's choices into TempData and the ObjectivesManager, where the run reads them. Mode
 * and environment are set even in a scene without the catalogue or the objectives, and those parts
 * are then skipped.
 */
#include "game/run/run_choice.hpp"

#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/objectives_manager.hpp"

void RunChoice::ChooseRun(GameMode mode, EnvironmentType environment, int stageIndex) {
    TempData::CurrentGameMode = mode;
    TempData::currentEnvironment = environment;
    if (auto* data = CharacterData::Instance) {
        // Set before the endless branch below, which looks the character up again through this
        // pointer.
        TempData::currentCharacter = &data->GetCharacterFromEnvironment(environment);
        TempData::currentPet = &data->GetPetFromEnvironment(environment);
    }
    auto* objectives = ObjectivesManager::Instance;
    if (!objectives) return;
    if (mode == GameMode::Stages) {
        auto& stages = LevelObjectiveData::StagesFor(environment);
        objectives->currentStageArray = &stages;
        if (stageIndex >= 0 && stageIndex < static_cast<int>(stages.size())) {
            // Points into the array StagesFor returned by reference, not at a copy. With ten
            // stages the indices 0 to 9 pass the check.
            objectives->currentStage = &stages[stageIndex];
        }
        TempData::currentStageNumber = stageIndex;
    } else if (auto* character = CharacterData::Instance
                                     ? CharacterData::Instance->FindCharacter(TempData::currentCharacter)
                                     : nullptr) {
        objectives->SetUpEndlessObjectives(*character);
    }
}
