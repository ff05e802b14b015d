/*
 * Opens and closes a panel by flipping isShowing, from which the panel's visibility and the
 * arrow's half turn both follow. Start sets the closed state before it wires the buttons.
 */
#include "game/ui/widgets/ui_dropdown.hpp"

#include "engine/ui/button.hpp"

void UIDropdown::Start() {
    if (dropDownPanel) dropDownPanel->SetActive(false);
    if (dropDownArrow) dropDownArrow->transform().SetLocalRotation(engine::Quat::AboutZ(0));
    isShowing = false;
    thisButton = gameObject().GetComponent<engine::ui::Button>();
    if (thisButton) thisButton->onClick.Subscribe([this] { TogglePanel(); });
    // Sub-buttons share the same toggle: pressed while the panel is open, they close it.
    for (auto* b : subButtons) {
        if (b) b->onClick.Subscribe([this] { TogglePanel(); });
    }
}

void UIDropdown::TogglePanel() {
    isShowing = !isShowing;
    if (dropDownPanel) dropDownPanel->SetActive(isShowing);
    if (dropDownArrow) dropDownArrow->transform().SetLocalRotation(engine::Quat::AboutZ(isShowing ? 180.0f : 0.0f));
}
