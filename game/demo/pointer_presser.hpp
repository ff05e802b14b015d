#pragma once
// Presses on-screen buttons the way a finger does, for the demo mode: the pointer
// goes over the button and down in one frame, and up again after a tap or a hold,
// through engine::Input, so the UI routes it like any other press.
#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"

class PointerPresser {
public:
    // Starts a press on the object; released after `holdSeconds` (0: at the next frame).
    void Press(const engine::GameObject& object, float holdSeconds = 0);
    // Call once a frame; releases the press when it is due.
    void Step(float deltaTime);
    bool Busy() const { return pressing_; }

private:
    engine::Vec2 point_{};
    float heldFor_ = 0;
    float holdFor_ = 0;
    bool pressing_ = false;
};
