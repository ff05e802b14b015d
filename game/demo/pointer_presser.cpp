#include "game/demo/pointer_presser.hpp"

#include "engine/input/input.hpp"
#include "engine/ui/ui_driver.hpp"

using engine::Input;
using engine::MouseButton;

void PointerPresser::Press(const engine::GameObject& object, float holdSeconds) {
    point_ = engine::ui::PressPointOf(object);
    Input::SetMousePosition(point_);
    Input::SetMouseButton(MouseButton::Left, true);
    heldFor_ = 0;
    holdFor_ = holdSeconds;
    pressing_ = true;
}

void PointerPresser::Step(float deltaTime) {
    if (!pressing_) return;
    // The first step comes a frame after the press, so a tap is down for one frame.
    heldFor_ += deltaTime;
    if (heldFor_ < holdFor_) return;
    Input::SetMousePosition(point_);
    Input::SetMouseButton(MouseButton::Left, false);
    pressing_ = false;
}
