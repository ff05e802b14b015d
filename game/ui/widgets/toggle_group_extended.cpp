/*
 * Answers questions about a group by walking its registered toggles afresh on each call; it stores
 * nothing, so the answers follow the toggles' present state.
 */
#include "game/ui/widgets/toggle_group_extended.hpp"

void ToggleGroupExtended::UnregisterAllToggles() {
    for (engine::ui::Toggle* t : toggles()) t->SetGroup(nullptr);
}

engine::ui::Toggle* ToggleGroupExtended::GetActiveToggle() const {
    for (engine::ui::Toggle* t : toggles()) {
        if (t->isOn()) return t;
    }
    return nullptr;
}

int ToggleGroupExtended::GetActiveToggleIndex() const {
    auto all = toggles();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->isOn()) return static_cast<int>(i);
    }
    return -1;
}
