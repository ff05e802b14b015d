/*
 * Turns pointer calls into button events, with down_ pairing each onPointerUp to an earlier
 * onPointerDown.
 */
#include "engine/ui/button.hpp"

#include "engine/ui/canvas.hpp"

namespace engine::ui {

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    *down_ = true;
    onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData&) {
    // Skips IsInteractable, so a press still ends on a button disabled meanwhile.
    if (!*down_) return;
    *down_ = false;
    onPointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) {
        if (!interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject())) onLockedClick.Invoke();
        return;
    }
    onClick.Invoke();
}

}  // namespace engine::ui
