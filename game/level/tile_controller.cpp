#include "game/level/tile_controller.hpp"

void TileController::OnUpdate() {}
void TileController::CreateNewLevel() {}
