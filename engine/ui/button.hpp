#pragma once
// A pressable element. onPointerDown when a press lands on it, onPointerUp when
// that press ends (or a drag takes it over), onClick when a press that started on
// it is released on it. A button that is not interactable still blocks the press
// (its image is a raycast target) and raises only onLockedClick.
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

class Button : public UiBehaviour<Button, Selectable>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    UiEvent<> onClick;
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;
    // Raised instead of onClick when a press is released on a button that is itself
    // not interactable (a locked item) while nothing around it forbids presses, so the
    // item can say what unlocks it.
    UiEvent<> onLockedClick;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

private:
    NotCopied<bool> down_;
};

}  // namespace engine::ui
