#include "game/run/run_summary.hpp"

#include <nlohmann/json.hpp>

#include "engine/scene/scene_manager.hpp"
#include "game/run/game_controller.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/core/temp_data.hpp"
#include "game/ui/imenu.hpp"
#include "game/ui/imenu_manager.hpp"

namespace RunSummary {

std::string Line(long long frames) {
    // Keys are a contract with scripts and tests: add, never rename.
    nlohmann::ordered_json j;
    auto* scene = engine::SceneManager::Instance().ActiveScene();
    j["frames"] = frames;
    j["scene"] = scene ? scene->name() : "";
    j["state"] = EnumName(TempData::CurrentPlayerState);
    j["mode"] = EnumName(TempData::CurrentGameMode);
    j["env"] = EnumName(TempData::currentEnvironment);
    j["score"] = TempData::ScoreThisRun();
    j["coins"] = TempData::CoinsThisRun();
    j["wallet"] = PlayerInventory::coins.Get();
    j["runs"] = GameController::RunsStarted();
    j["tilesPassed"] = TempData::tilesPassed;
    j["energy"] = TempData::currentPlayerEnergy;
    j["character"] = TempData::currentCharacter ? TempData::currentCharacter->name : "";
    j["pet"] = TempData::currentPet ? TempData::currentPet->name : "";
    // Units run in the last run: the heroine starts three tenths into the first tile.
    j["distance"] = TempData::CurrentGameMode == GameMode::None ? 0.0f : TempData::playerCurrentPosition.x;
    j["stagesCompleted"] = GameController::LevelEndsReached();
    // The stars the stage's summary shows: its best score's, once a run has passed it.
    if (TempData::CurrentGameMode == GameMode::Stages) {
        const auto& stages = LevelObjectiveData::StagesFor(TempData::currentEnvironment);
        const int k = TempData::currentStageNumber;
        j["stageStars"] = k >= 0 && k < static_cast<int>(stages.size()) ? stages[static_cast<size_t>(k)].StarsCollected() : 0;
    }
    // The panel of the screen on top of the menu stack ("" with no menus).
    std::string menu;
    if (auto* manager = IMenuManager::Instance(); manager && !manager->MenuStack().empty()) {
        if (auto* top = manager->MenuStack().back(); top && top->Panel) menu = top->Panel->name();
    }
    j["menu"] = menu;
    return j.dump();
}

}  // namespace RunSummary
