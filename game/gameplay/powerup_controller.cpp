#include "game/gameplay/powerup_controller.hpp"

void PowerupController::OnUpdate() {}
