#include "game/level/environment_controller.hpp"

void EnvironmentController::OnUpdate() {}
void EnvironmentController::ResetEnvironment() {}
