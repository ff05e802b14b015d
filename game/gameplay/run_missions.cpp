/*
 * Adds one step of progress to a mission type, unless the run is a tutorial or there is no
 * objectives manager.
 */
#include "game/gameplay/run_missions.hpp"

#include "game/gameplay/player_controller.hpp"
#include "game/progression/objectives_manager.hpp"

namespace RunMissions {

bool InTutorial() {
    auto* controller = PlayerController::Instance();
    // Without a controller the answer is false.
    return controller && controller->isTutorialScene;
}

void Add(MissionType type) {
    if (InTutorial() || !ObjectivesManager::Instance) return;
    ObjectivesManager::Instance->AddProgressToMission(type, 1);
}

}  // namespace RunMissions
