#include "game/gameplay/player_controller.hpp"

#include "game/core/temp_data.hpp"

void PlayerController::OnUpdate(engine::Transform& cameraTransform) {
    cameraTransform.Translate(-TempData::playerStepVec3);
}

void PlayerController::SetPlayerPaused() {}

void PlayerController::ResetPlayer() {
    TempData::currentPlayerEnergy = 100;
    TempData::CurrentPlayerState = PlayerState::Alive;
}

void PlayerController::SetPlayerDead() {
    if (TempData::CurrentPlayerState == PlayerState::Dead) return;
    TempData::CurrentPlayerState = PlayerState::Dead;
    TempData::currentPlayerEnergy = 0;
}

void PlayerController::DeactivateAbility() {}
void PlayerController::JumpPlayer(bool) {}
void PlayerController::SlidePlayer() {}
bool PlayerController::IsAbilityActive() const { return false; }
