#pragma once
// Keyboard and gamepad play: the jump key (Space unless remapped), Up or the pad's A
// jump; the slide key (S), Down, or the pad's B or down slide while held. With a HUD up (the
// run's or the tutorial's) the keys press its buttons; without one they make the same
// calls the buttons make. Escape is the menus' back key.
#include "engine/scene/component.hpp"

class ExtendedButton;

class PlayerKeyboardControls : public engine::Behaviour<PlayerKeyboardControls> {
public:
    // Seconds a jump key is held before the held jump repeats (as the button's hold delay).
    float holdDelay = 0.15f;

    void Update() override;

    static bool JumpKeyDown();
    static bool JumpKeyHeld();
    static bool SlideKeyHeld();
    static bool SlideKeyDown();

private:
    void PressLikeTouch(ExtendedButton* jump, ExtendedButton* slide);

    float jumpHeldFor_ = 0;
    bool wasJumpHeld_ = false;
};
