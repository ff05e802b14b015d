#include "game/gameplay/player_keyboard_controls.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_super_nanu.hpp"
#include "game/services/input_bindings.hpp"

bool PlayerKeyboardControls::JumpKeyDown() { return InputBindings::Pressed(GameAction::Jump); }
bool PlayerKeyboardControls::JumpKeyHeld() { return InputBindings::Held(GameAction::Jump); }
bool PlayerKeyboardControls::SlideKeyHeld() { return InputBindings::Held(GameAction::Slide); }
bool PlayerKeyboardControls::SlideKeyDown() { return InputBindings::Pressed(GameAction::Slide); }

void PlayerKeyboardControls::SetTouchButtons(TouchHud hud, TouchButtonsSource source) {
    touchSources_[static_cast<size_t>(hud)] = std::move(source);
}

void PlayerKeyboardControls::PressLikeTouch(const TouchButtons& buttons) {
    // A tap that went down and up between two frames still presses for one frame.
    // The bindings are asked once each: pressing a HUD button changes no key.
    const bool jumpHeld = JumpKeyHeld();
    if (buttons.jump) buttons.jump(jumpHeld || JumpKeyDown());
    if (buttons.slide) buttons.slide(SlideKeyHeld() || SlideKeyDown());
    wasJumpHeld_ = jumpHeld;
}

void PlayerKeyboardControls::Update() {
    // With a HUD up the keys press its two buttons, so they act exactly as touch does.
    for (const TouchButtonsSource& source : touchSources_) {
        if (!source) continue;
        if (std::optional<TouchButtons> buttons = source()) {
            PressLikeTouch(*buttons);
            return;
        }
    }
    auto* controller = PlayerController::Instance();
    bool jumpHeld = JumpKeyHeld();
    // A key that went down since the last frame is a press, also when the edge was missed.
    bool pressed = JumpKeyDown() || (jumpHeld && !wasJumpHeld_);
    wasJumpHeld_ = jumpHeld;
    if (!controller || TempData::CurrentPlayerState != PlayerState::Alive) {
        jumpHeldFor_ = 0;
        return;
    }
    if (pressed) {
        jumpHeldFor_ = 0;
        controller->JumpPlayer(false);
    } else if (jumpHeld) {
        jumpHeldFor_ += engine::Time::unscaledDeltaTime();
        bool flying = dynamic_cast<PlayerSuperNanu*>(controller->currentCharacter) && controller->IsAbilityActive();
        if (jumpHeldFor_ >= holdDelay && (TempData::bonusTimeActive || flying)) controller->JumpPlayer(true);
    } else {
        jumpHeldFor_ = 0;
    }
    if (SlideKeyHeld()) controller->SlidePlayer();
}
