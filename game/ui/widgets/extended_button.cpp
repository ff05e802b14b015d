/*
 * Merges a pointer and a key into one held state, so that a button counts as held while either is
 * down. The pointer path goes through the base Button, while the key path raises the events
 * itself. Update passes the held state to the hold counter and runs the hold actions when it says
 * so.
 */
#include "game/ui/widgets/extended_button.hpp"

#include "engine/ui/event_system.hpp"

void ExtendedButton::OnPointerDown(engine::ui::PointerEventData& e) {
    if (!IsInteractable()) return;
    Button::OnPointerDown(e);
    pointerHeld_ = true;
    onDown_.Invoke();
}

void ExtendedButton::OnPointerUp(engine::ui::PointerEventData& e) {
    if (!IsInteractable()) return;
    Button::OnPointerUp(e);
    pointerHeld_ = false;
    onUp_.Invoke();
}

void ExtendedButton::PressDown() {
    if (!IsInteractable() || keyHeld_) return;
    // Taken before keyHeld_ is set, or it would read true every time and the down events would not
    // fire.
    bool wasHeld = isHeld();
    keyHeld_ = true;
    if (wasHeld) return;
    onPointerDown.Invoke();
    onDown_.Invoke();
}

void ExtendedButton::HoldFromKey(bool held) {
    if (held && gameObject().activeInHierarchy()) {
        PressDown();
    } else {
        Release();
    }
}

void ExtendedButton::Release() {
    if (!keyHeld_) return;
    keyHeld_ = false;
    // A finger is still on the button, so the up events are left to its own release.
    if (pointerHeld_) return;
    onPointerUp.Invoke();
    onUp_.Invoke();
}

void ExtendedButton::Update() {
    if (!hold_.Step(isHeld())) return;
    // Runs over a copy, so an action may add or clear listeners without upsetting the loop.
    auto actions = *whilePressed_;
    for (auto& action : actions) action();
}

void ExtendedButton::OnDisable() {
    // A button switched off mid-press never sees its release.
    pointerHeld_ = keyHeld_ = false;
    hold_.Step(false);
    Button::OnDisable();
}

void DownstateButton::Update() {
    bool pressed = IsInteractable() && engine::ui::EventSystem::Current().IsPressing(gameObject());
    if (!hold_.Step(pressed)) return;
    auto actions = *whilePressed_;
    for (auto& action : actions) action();
}
