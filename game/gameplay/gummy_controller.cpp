#include "game/gameplay/gummy_controller.hpp"

void GummyController::OnUpdate() {}
void GummyController::ClearGameGummies() {}
