#pragma once
// A pressable element. onPointerDown when a press lands on it, onPointerUp when
// that press ends (or a drag takes it over), onClick when a press that started on
// it is released on it. A button that is not interactable still blocks the press
// (its image is a raycast target) but raises nothing.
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

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

private:
    NotCopied<bool> down_;
};

}  // namespace engine::ui
